// A theme's listening sheet, written by the build to generated/Review/<Theme>.wav: every beat of the
// sheet soloed for one full clip sequence, in sheet order, then the sheet's review set (six beats)
// together for two passes of the longest sequence among them. Made from the rendered clips, so it is
// what the stage plays. The ensemble is summed as the stage sums it and only turned down when its
// peak would pass the ceiling; the sections are measured so the build log says how each one sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BeatSheet.h"

namespace assetgen {

struct ReviewSection {
    std::string label;  // the beat id, or "together"
    int64_t startFrame = 0;
    int64_t frames = 0;
    double peakDb = 0;
    double activeDb = 0;               // loudness while sounding (ActiveLevelOf)
    double longestSilenceSeconds = 0;  // the longest run below -60 dBFS
};

struct ThemeReview {
    std::vector<float> stereo;
    std::vector<ReviewSection> sections;
    double ensembleGain = 1;  // applied to the together section
};

// The review set falls back to the sheet's first six beats. Peaks of the ensemble are kept at or
// under this ceiling.
constexpr double kReviewCeilingDb = -1.0;
constexpr size_t kEnsembleSize = 6;

// Throws std::runtime_error when a clip is missing or a review id names no beat of the sheet.
ThemeReview BuildThemeReview(const BeatSheet& sheet, const std::filesystem::path& generatedRoot);

// Builds, writes the WAV and prints one line per section to standard output, then a theme's
// figures (SoundFigures.h).
void WriteThemeReview(const BeatSheet& sheet, const std::filesystem::path& generatedRoot,
                      const std::filesystem::path& out);

}  // namespace assetgen
