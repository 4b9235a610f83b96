/*
 * Reads the rendered clips back from disk and strings them into one long stereo buffer, a section
 * per beat followed by the ensemble mix. Every section goes through the same append step, which
 * fades its ends, measures it and records where it starts, so the order of the calls is the order
 * heard. Playing a beat means repeating its clips in sequence for a number of steps; solo and
 * ensemble sections differ only in that number and in the summing. Writing the review then prints
 * the recorded figures.
 */
#include "ThemeReview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "LoopShaping.h"
#include "PcmWav.h"
#include "SheetRenderer.h"
#include "SoundFigures.h"
#include "SynthRenderer.h"

namespace assetgen {
namespace {

// Joins between sections are between different beats, never a seam the stage plays: a short fade
// keeps them from clicking, so a click heard in the review is a fault of a clip.
constexpr double kJoinFadeSeconds = 0.005;
// As an amplitude this is 0.001 of full scale.
constexpr double kSilenceDb = -60;

// Steps until the beat's clip sequence starts over: a cycle of 16 steps with 3 clips gives 48.
int64_t SequenceSteps(const BeatSpec& beat) {
    return beat.cycleLoop * static_cast<int64_t>(beat.clipCount());
}

// Clips come back in sequence order, which the playing code relies on when it indexes them by
// cycle; a missing one stops the review instead of leaving a gap.
std::vector<std::vector<float>> ReadClips(const BeatSheet& sheet, const BeatSpec& beat,
                                          const std::filesystem::path& root) {
    std::vector<std::vector<float>> clips;
    for (size_t c = 0; c < beat.clipCount(); ++c) {
        const std::filesystem::path file = root / (ClipPath(sheet, beat, c) + ".wav");
        if (!std::filesystem::exists(file)) throw std::runtime_error("missing clip " + file.string());
        clips.push_back(ReadWav16(file));
    }
    return clips;
}

// `beat` from the loop clock's start for at least `steps` steps (whole cycles), its clips in sequence
// order, wrapping.
std::vector<float> PlayBeat(const BeatSheet& sheet, const BeatSpec& beat, const std::filesystem::path& root,
                            int64_t steps) {
    const std::vector<std::vector<float>> clips = ReadClips(sheet, beat, root);
    std::vector<float> out;
    // Rounds up to whole cycles, at least one: 40 steps with a cycle of 16 give 3 cycles, or 48
    // steps, so the result may be longer than asked and the caller cuts it.
    const int64_t cycles = std::max<int64_t>(1, (steps + beat.cycleLoop - 1) / beat.cycleLoop);
    for (int64_t k = 0; k < cycles; ++k) {
        const std::vector<float>& clip = clips[static_cast<size_t>(k) % clips.size()];
        out.insert(out.end(), clip.begin(), clip.end());
    }
    return out;
}

// The pointers refer into the sheet's own beats, so the sheet must outlive them and its beat list
// must not change meanwhile. The review's order is kept, and an id listed twice is heard twice.
std::vector<const BeatSpec*> EnsembleOf(const BeatSheet& sheet) {
    std::vector<const BeatSpec*> ensemble;
    for (const std::string& id : sheet.review) {
        const auto beat = std::find_if(sheet.beats.begin(), sheet.beats.end(),
                                       [&](const BeatSpec& b) { return b.id == id; });
        if (beat == sheet.beats.end())
            throw std::runtime_error("review names \"" + id + "\", no beat of the sheet");
        ensemble.push_back(&*beat);
    }
    if (sheet.review.empty())
        for (size_t i = 0; i < std::min(kEnsembleSize, sheet.beats.size()); ++i)
            ensemble.push_back(&sheet.beats[i]);
    return ensemble;
}

std::vector<float> Together(const BeatSheet& sheet, const std::vector<const BeatSpec*>& ensemble,
                            const std::filesystem::path& root) {
    int64_t longest = 1;
    for (const BeatSpec* beat : ensemble) longest = std::max(longest, SequenceSteps(*beat));
    // Two passes of the longest sequence, so its wrap is heard once: sequences of 16 and 48 steps
    // give 96, in which the shorter one plays six times.
    const int64_t steps = std::max<int64_t>(4, 2 * longest);
    // A beat whose cycle does not divide the length plays on to the end and is cut there, as the stage
    // would be heard if it stopped at that moment.
    std::vector<float> mix(static_cast<size_t>(steps * StepFrames(sheet) * 2), 0.0f);
    for (const BeatSpec* beat : ensemble) {
        const std::vector<float> part = PlayBeat(sheet, *beat, root, steps);
        for (size_t i = 0; i < std::min(mix.size(), part.size()); ++i) mix[i] += part[i];
    }
    return mix;
}

// Applies a raised cosine to both ends at once, from silence at the outermost frame. At 48 kHz the
// fade is 240 frames, with a gain of 0.5 at frame 120; a short section is limited to half its
// length, so the two fades never overlap.
void FadeJoins(std::vector<float>& stereo) {
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    const int64_t fade = std::min<int64_t>(frames / 2, std::llround(kJoinFadeSeconds * kSampleRate));
    for (int64_t f = 0; f < fade; ++f) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * static_cast<double>(f) / fade));
        for (int ch = 0; ch < 2; ++ch) {
            stereo[static_cast<size_t>(2 * f + ch)] *= g;
            stereo[static_cast<size_t>(2 * (frames - 1 - f) + ch)] *= g;
        }
    }
}

// A frame counts as quiet only when both channels are under the threshold, so a sound on one side
// alone breaks the run.
double LongestSilence(const std::vector<float>& stereo) {
    const double threshold = DbToLinear(kSilenceDb);
    int64_t run = 0, longest = 0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const bool quiet = std::fabs(stereo[i]) < threshold && std::fabs(stereo[i + 1]) < threshold;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest) / kSampleRate;
}

// Zero has no logarithm, so digital silence is reported as a fixed -120 that still prints as a
// number.
double ToDb(double linear) {
    return linear > 0 ? 20 * std::log10(linear) : -120.0;
}

// The part is taken by value because it is faded in place. The figures are measured after the
// fade, so they describe what is in the WAV, and the start frame must be read before the samples
// are appended.
void Append(ThemeReview& review, const std::string& label, std::vector<float> part) {
    FadeJoins(part);
    ReviewSection section;
    section.label = label;
    section.startFrame = static_cast<int64_t>(review.stereo.size() / 2);
    section.frames = static_cast<int64_t>(part.size() / 2);
    section.peakDb = ToDb(PeakOf(part));
    section.activeDb = ToDb(ActiveLevelOf(part));
    section.longestSilenceSeconds = LongestSilence(part);
    review.stereo.insert(review.stereo.end(), part.begin(), part.end());
    review.sections.push_back(section);
}

}  // namespace

ThemeReview BuildThemeReview(const BeatSheet& sheet, const std::filesystem::path& generatedRoot) {
    ThemeReview review;
    for (const BeatSpec& beat : sheet.beats)
        Append(review, beat.id, PlayBeat(sheet, beat, generatedRoot, SequenceSteps(beat)));
    // The mix is summed without limiting, so its samples may pass full scale until the gain below
    // is applied.
    std::vector<float> together = Together(sheet, EnsembleOf(sheet), generatedRoot);
    const double peak = PeakOf(together), ceiling = DbToLinear(kReviewCeilingDb);
    if (peak > ceiling) {
        // A ceiling of -1 dB is 0.891 in amplitude, so a peak of 1.2 gives a gain of 0.743. This
        // precedes the append, so the section's figures include it; the solo sections are left at
        // their own level.
        review.ensembleGain = ceiling / peak;
        for (float& s : together) s = static_cast<float>(s * review.ensembleGain);
    }
    Append(review, "together", std::move(together));
    return review;
}

void WriteThemeReview(const BeatSheet& sheet, const std::filesystem::path& generatedRoot,
                      const std::filesystem::path& out) {
    // A missing clip or an unknown review id throws here, before the WAV is touched.
    const ThemeReview review = BuildThemeReview(sheet, generatedRoot);
    WriteWav16(out, review.stereo, kSampleRate);
    std::printf("review %s: %.2f s\n", sheet.mode.c_str(),
                static_cast<double>(review.stereo.size() / 2) / kSampleRate);
    for (const ReviewSection& s : review.sections)
        std::printf("  %-16s at %7.2f s  %6.2f s  peak %6.1f dBFS  level %6.1f dB  longest silence %.2f s\n",
                    s.label.c_str(), static_cast<double>(s.startFrame) / kSampleRate,
                    static_cast<double>(s.frames) / kSampleRate, s.peakDb, s.activeDb,
                    s.longestSilenceSeconds);
    // The gain stays at its default of 1 unless the ceiling was passed, so the line appears only
    // when the mix was turned down.
    if (review.ensembleGain < 1)
        std::printf("  together turned down by %.1f dB to keep its peak at %.1f dBFS\n",
                    ToDb(review.ensembleGain), kReviewCeilingDb);
    // Only this branch needs the soundfont, so a sheet without a stage mix can be reviewed on a
    // machine that has none. An unusable one throws after the WAV is written and the sections are
    // printed.
    if (sheet.stageMix) {
        SynthRenderer synth(DefaultSoundfont());
        AttackMeter attacks(synth);
        PrintThemeFigures(MeasureTheme(sheet, ReadSheetClips(sheet, generatedRoot), attacks));
    }
}

}  // namespace assetgen
