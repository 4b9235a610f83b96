/*
 * Levels the clips in two passes over the same buffers: each beat by itself, with one gain for all
 * its clips, then the whole theme with one gain worked out from the balanced beats. The order
 * matters, because the mix and the stack peak are measured on samples the first pass has already
 * rewritten.
 */
#include "StageLevels.h"

#include <algorithm>

#include "LoopShaping.h"
#include "Loudness.h"
#include "StereoWidth.h"

namespace assetgen {
namespace {

void Scale(std::vector<std::vector<float>>& clips, double gain) {
    for (auto& clip : clips)
        for (float& s : clip) s = static_cast<float>(s * gain);
}

}  // namespace

double RoleOffsetLu(BeatRole role) {
    switch (role) {
        case BeatRole::Drums:
            return 1.0;
        case BeatRole::Bass:
            return 0.5;
        case BeatRole::Harmony:
            return 0.0;
        case BeatRole::Lead:
            return -0.5;
    }
    return 0.0;
}

double LevelForStage(const BeatSheet& sheet, SheetClips& clips) {
    for (size_t b = 0; b < clips.size(); ++b) {
        NarrowForMono(clips[b]);
        std::vector<float> sequence;
        for (const auto& clip : clips[b]) sequence.insert(sequence.end(), clip.begin(), clip.end());
        const double loudness = LoopLoudness(sequence);
        if (loudness <= -100) continue;  // silent: nothing to level
        const double target = kHarmonyLufs + RoleOffsetLu(RoleOf(sheet.beats[b]));
        // Crest is peak minus loudness: a peak of -6 dB over a loudness of -25 gives 19, which is
        // 3 over the limit, so the trim is clamped to 2.
        const double crest = LinearToDb(PeakOf(sequence)) - loudness;
        const double trim = std::clamp(crest - kMaxCrestDb, 0.0, kMaxCrestTrimLu);
        Scale(clips[b], DbToLinear(target - trim - loudness));
    }
    const std::vector<float> full = FullStageMix(sheet, clips);
    double theme = DbToLinear(kFullStageLufs - LoopLoudness(full));
    theme = std::min(theme, DbToLinear(kFullStagePeakDb) / PeakOf(full));
    const double stack = WorstStackPeak(sheet, clips, 8) * theme;
    // The stack peak already includes the theme gain, so this ratio lands it on the ceiling.
    if (stack > DbToLinear(kStackCeilingDb)) theme *= DbToLinear(kStackCeilingDb) / stack;
    for (auto& beat : clips) Scale(beat, theme);
    return theme;
}

}  // namespace assetgen
