// The figures that say how a theme sounds, measured on its rendered clips: loudness of each beat
// and its spread, the worst peak eight beats can reach together, DC, the loss summed to mono, the
// jump across each loop's seam, energy off the key, and how late pitched notes are heard after
// the grid. The generator prints them for every theme on every build; the tests hold the limits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "BeatSheet.h"
#include "NoteAttack.h"

namespace assetgen {

enum class BeatRole { Drums, Bass, Harmony, Lead };
BeatRole RoleOf(const BeatSpec& beat);
const char* RoleName(BeatRole role);

struct BeatFigures {
    std::string id;
    BeatRole role = BeatRole::Harmony;
    double loudnessLufs = 0;
    double peakDb = 0;
    double dc = 0;  // the larger |mean| of the two channels, over its clips
    double monoLossDb = 0;
    double seamJump = 0;     // the largest last-to-first step of its clips
    double offKeyShare = 0;  // pitched beats: share of the spectrum's energy off the key's notes
    double onsetLateMs = 0;  // pitched beats: the latest note after a rest, from its cell to 10 % of its rise
    double attackLateMs = 0;  // pitched beats: the latest note on its own, its attack less its early start
};

struct ThemeFigures {
    std::string mode;
    double tempoBpm = 0;
    std::string key;
    std::vector<BeatFigures> beats;
    double spreadLu = 0;       // loudest solo beat minus quietest
    double stackPeakDb = 0;    // worst case of any eight beats together, before the limiter
    double fullStageLufs = 0;  // the first eight beats together from the loop's start
};

// Clips of every beat in sheet order, interleaved stereo, each exactly its cycle long.
using SheetClips = std::vector<std::vector<std::vector<float>>>;

SheetClips ReadSheetClips(const BeatSheet& sheet, const std::filesystem::path& generatedRoot);
ThemeFigures MeasureTheme(const BeatSheet& sheet, const SheetClips& clips, AttackMeter& attacks);

// An upper bound on the peak of any `count` beats together over a stage period, whatever clip of
// its sequence each beat is in: per sample, the sum of the `count` largest values each beat can
// have there (and the same for the negative side).
double WorstStackPeak(const BeatSheet& sheet, const SheetClips& clips, size_t count);

// The first eight beats of the sheet together from the loop's start, for one stage period.
std::vector<float> FullStageMix(const BeatSheet& sheet, const SheetClips& clips);

// One summary line, then one line per beat.
void PrintThemeFigures(const ThemeFigures& figures);

double LinearToDb(double linear);

}  // namespace assetgen
