/*
 * Joins rendered clips into one long listening file. WriteReview plays the beats one after another
 * through PlayBeat, then sums the chosen ones with MixInto and appends that mix. Clips are read
 * from disk, so the sheet must have been rendered under the same root before.
 */
#include "ReviewMix.h"

#include <algorithm>

#include "PcmWav.h"
#include "SheetRenderer.h"
#include "SynthRenderer.h"

namespace assetgen {
namespace {

// `beat` played from the loop clock's start for `steps` steps, clips in sequence order.
std::vector<float> PlayBeat(const BeatSheet& sheet, const BeatSpec& beat, const std::filesystem::path& root,
                            int64_t steps) {
    std::vector<std::vector<float>> clips;
    for (size_t c = 0; c < beat.clipCount(); ++c)
        clips.push_back(ReadWav16(root / (ClipPath(sheet, beat, c) + ".wav")));
    std::vector<float> out;
    // Whole cycles only, and at least one: 8 steps give 4 cycles of 2 steps, but 2 cycles of 3.
    const int64_t cycles = std::max<int64_t>(1, steps / beat.cycleLoop);
    for (int64_t k = 0; k < cycles; ++k) {
        // The clip sequence wraps: 4 cycles over 3 clips play 0, 1, 2, 0.
        const std::vector<float>& clip = clips[static_cast<size_t>(k) % clips.size()];
        out.insert(out.end(), clip.begin(), clip.end());
    }
    return out;
}

// Parts may differ in length; the mix grows with silence to the longest. Sums may pass 1.0 here
// and are clamped only when WriteWav16 stores them.
void MixInto(std::vector<float>& mix, const std::vector<float>& part) {
    if (mix.size() < part.size()) mix.resize(part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i) mix[i] += part[i];
}

}  // namespace

void WriteReview(const BeatSheet& sheet, const std::filesystem::path& generatedRoot,
                 const std::filesystem::path& out) {
    std::vector<float> review;
    for (const BeatSpec& beat : sheet.beats) {
        // A single clip of one step is thus heard twice.
        const int64_t steps = std::max<int64_t>(2, beat.cycleLoop * static_cast<int64_t>(beat.clipCount()));
        const std::vector<float> part = PlayBeat(sheet, beat, generatedRoot, steps);
        review.insert(review.end(), part.begin(), part.end());
    }
    std::vector<float> together;
    // Beats are mixed in sheet order, and review ids that match no beat are passed over.
    for (const BeatSpec& beat : sheet.beats)
        if (std::find(sheet.review.begin(), sheet.review.end(), beat.id) != sheet.review.end())
            MixInto(together, PlayBeat(sheet, beat, generatedRoot, 8));
    review.insert(review.end(), together.begin(), together.end());
    WriteWav16(out, review, kSampleRate);
}

}  // namespace assetgen
