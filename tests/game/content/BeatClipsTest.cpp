// The rendered clips: every clip a sheet names decodes, each loop is exactly its cycle long, wraps
// without a click, and a theme's beats stay clean when a full stage of eight plays together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/resources/Resources.h"
#include "game/content/BeatSheets.h"
#include "game/content/ClipMeasure.h"

namespace game::content {
namespace {

// The frame rate that turns loop lengths in seconds into frame counts. The clips are compared
// frame for frame with it, so they have to be rendered at this same rate.
constexpr int kRate = 48000;

class BeatClipsTest : public ::testing::Test {
  protected:
    // Resources is one shared instance for the whole process, so the cache is emptied before the
    // roots are set and again in TearDown. Without that, a clip loaded under other roots could be
    // served here, or one from here could reach another test.
    void SetUp() override {
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    void TearDown() override { engine::Resources::Instance().ClearCache(); }
};

// Length of one cycle in frames, worked out in double because timeLoop is a float. A beat of 2
// steps at 1.875 s gives 2 * 1.875 * 48000 = 180000. Rounding hides a fractional result, which is
// why EveryLoopIsExactlyItsCycleLong checks the unrounded product first.
int64_t CycleFrames(const Sheet& sheet, const SheetBeat& beat) {
    const double exact = static_cast<double>(beat.cycleLoop) * static_cast<double>(sheet.timeLoop) * kRate;
    return static_cast<int64_t>(std::llround(exact));
}

TEST_F(BeatClipsTest, EverySheetBeatIsAValidBeat) {
    const std::vector<Sheet> sheets = LoadAllSheets();
    EXPECT_EQ(LoadThemeSheets().size(), 10u);
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        for (const SheetBeat& beat : sheet.beats) {
            // The range 1 to 4 matters beyond this test: StageFrames picks a stretch of 4 or 12
            // steps, and a cycle of 5 would fit into neither a whole number of times.
            EXPECT_GE(beat.cycleLoop, 1) << beat.id;
            EXPECT_LE(beat.cycleLoop, 4) << beat.id;
            EXPECT_GE(beat.clipCount, 1) << beat.id;
            EXPECT_LE(beat.clipCount, 4) << beat.id;
        }
    }
}

TEST_F(BeatClipsTest, EveryClipDecodesAtItsPath) {
    for (const Sheet& sheet : LoadAllSheets())
        for (const SheetBeat& beat : sheet.beats) {
            const std::vector<engine::AudioClipPtr> clips = LoadClips(beat);
            for (size_t k = 0; k < clips.size(); ++k) {
                ASSERT_NE(clips[k], nullptr) << beat.clipPaths[k];
                EXPECT_GT(clips[k]->samples(), 0) << beat.clipPaths[k];
                // A peak of 0.01 is -40 dBFS, so a clip that decodes but holds only faint noise
                // fails as well.
                EXPECT_GT(Peak(clips[k]->ToFloats()), 0.01) << beat.clipPaths[k] << " is silent";
            }
        }
}

TEST_F(BeatClipsTest, EveryLoopIsExactlyItsCycleLong) {
    for (const Sheet& sheet : LoadAllSheets()) {
        if (sheet.oneShot) continue;
        for (const SheetBeat& beat : sheet.beats) {
            const double exact =
                static_cast<double>(beat.cycleLoop) * static_cast<double>(sheet.timeLoop) * kRate;
            // Exact equality is intended. A timeLoop of 2.4 is stored as a float slightly above
            // 2.4 and gives about 115200.0046 frames, which fails here, while 1.875 gives exactly
            // 90000. A loop with a fractional length would drift against the others as it repeats.
            ASSERT_EQ(exact, std::round(exact)) << beat.id << ": the cycle is not a whole number of samples";
            for (const engine::AudioClipPtr& clip : LoadClips(beat)) {
                ASSERT_NE(clip, nullptr) << beat.id;
                EXPECT_EQ(clip->samples(), CycleFrames(sheet, beat)) << clip->name();
            }
        }
    }
}

TEST_F(BeatClipsTest, EveryLoopWrapsWithoutAJump) {
    for (const Sheet& sheet : LoadAllSheets()) {
        if (sheet.oneShot) continue;
        for (const SheetBeat& beat : sheet.beats)
            for (const engine::AudioClipPtr& clip : LoadClips(beat)) {
                ASSERT_NE(clip, nullptr) << beat.id;
                // The wrap from the last frame to the first is judged against the clip's own
                // movement: a bright, busy clip may jump further at the seam than a soft one
                // before the ear can tell.
                const SeamMeasure m = MeasureSeam(*clip);
                // Two 16-bit steps allow for rounding where the clip is nearly still.
                EXPECT_LE(m.seamJump, m.typicalStep + 2.0 / 32767)
                    << clip->name() << " seam " << m.seamJump << " typical " << m.typicalStep;
            }
    }
}

TEST_F(BeatClipsTest, OneShotSoundsEndInSilence) {
    for (const Sheet& sheet : LoadAllSheets()) {
        if (!sheet.oneShot) continue;
        for (const SheetBeat& beat : sheet.beats)
            for (const engine::AudioClipPtr& clip : LoadClips(beat)) {
                ASSERT_NE(clip, nullptr) << beat.id;
                // Samples are interleaved left and right, so this is the index of the last frame's
                // left value and end + 1 is its right one. A clip of 48000 frames ends at 95998
                // and 95999. The two magnitudes together may reach only two 16-bit steps.
                const size_t end = 2 * static_cast<size_t>(clip->samples() - 1);
                EXPECT_LE(std::fabs(clip->at(end)) + std::fabs(clip->at(end + 1)), 2.0 / 32767)
                    << clip->name();
                EXPECT_LT(clip->length(), 1.5) << clip->name();
            }
    }
}

// Keeps the order of the sheet, which AFullStageIsAudibleAndClean relies on when it takes the
// first eight. Clips that failed to load stay in as null, and the measuring functions dereference
// them.
std::vector<StageBeat> StageBeats(const Sheet& sheet) {
    std::vector<StageBeat> beats;
    for (const SheetBeat& beat : sheet.beats) beats.push_back({LoadClips(beat), CycleFrames(sheet, beat)});
    return beats;
}

// Four steps hold every cycle of 1, 2 and 4 steps; a 3-step beat needs twelve.
int64_t StageFrames(const Sheet& sheet) {
    // 12 is the smallest length that 1, 2, 3 and 4 all divide, so the combined pattern of cycles
    // is covered once in full. At 2 s a step that is 1152000 frames instead of 384000.
    const bool hasThree = std::any_of(sheet.beats.begin(), sheet.beats.end(),
                                      [](const SheetBeat& b) { return b.cycleLoop == 3; });
    return static_cast<int64_t>(std::llround((hasThree ? 12.0 : 4.0) * sheet.timeLoop * kRate));
}

TEST_F(BeatClipsTest, AnyEightBeatsOfAThemeStayUnderFullScale) {
    for (const Sheet& sheet : LoadThemeSheets()) {
        const std::vector<StageBeat> beats = StageBeats(sheet);
        // WorstPeakOfAny reads through the clip pointers, so a missing clip has to end the test
        // before the call.
        for (const StageBeat& b : beats)
            for (const auto& c : b.clips) ASSERT_NE(c, nullptr) << sheet.mode;
        const double worst = WorstPeakOfAny(beats, 8, StageFrames(sheet));
        // -1 dBFS is about 0.89 of full scale. Since the bound already takes the loudest eight
        // beats at each sample, no choice of eight needs its own test.
        EXPECT_LT(ToDb(worst), -1.0) << sheet.mode << ": eight beats can reach " << ToDb(worst) << " dBFS";
    }
}

TEST_F(BeatClipsTest, BeatsOfAThemeAreMatchedInLoudness) {
    for (const Sheet& sheet : LoadThemeSheets()) {
        std::vector<double> levels;
        for (const SheetBeat& beat : sheet.beats) {
            // The clips of a beat are joined and measured as one, so a quiet variation is weighed
            // together with its louder neighbours and the beat gets a single level.
            std::vector<float> all;
            for (const engine::AudioClipPtr& clip : LoadClips(beat)) {
                ASSERT_NE(clip, nullptr) << beat.id;
                const std::vector<float> samples = clip->ToFloats();
                all.insert(all.end(), samples.begin(), samples.end());
            }
            levels.push_back(ToDb(ActiveLevel(all)));
        }
        std::vector<double> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        // With an even count this is the upper of the two middle values: for 12 beats, the seventh
        // lowest.
        const double median = sorted[sorted.size() / 2];
        size_t near = 0;
        for (size_t i = 0; i < levels.size(); ++i) {
            // Peaky instruments (glockenspiel, drum fills) sit lower, held by the headroom ceiling.
            EXPECT_NEAR(levels[i], median, 9.0) << sheet.mode << " " << sheet.beats[i].id;
            near += std::fabs(levels[i] - median) <= 4.0;
        }
        // Three quarters in whole numbers, with no division: of 12 beats 9 must be near (36 >=
        // 36), of 10 beats 8 (32 >= 30).
        EXPECT_GE(near * 4, levels.size() * 3)
            << sheet.mode << ": most beats should sit within 4 dB of each other";
        EXPECT_GT(median, -32.0) << sheet.mode;
        EXPECT_LT(median, -20.0) << sheet.mode;
    }
}

TEST_F(BeatClipsTest, AFullStageIsAudibleAndClean) {
    for (const Sheet& sheet : LoadThemeSheets()) {
        std::vector<StageBeat> beats = StageBeats(sheet);
        // The sheet must hold at least eight beats. Growing the list would add entries with no
        // clips and a cycle of 0 frames, and MixFromStart divides by both.
        beats.resize(8);  // the first eight: the rhythm section, bass and harmony
        const std::vector<float> mix = MixFromStart(beats, StageFrames(sheet));
        // Unlike the bound above, this is one real mix from a common start, so it is held to a
        // lower peak. The RMS window then rejects a stage that is too faint as well as one that is
        // too dense.
        EXPECT_LT(ToDb(Peak(mix)), -3.0) << sheet.mode;
        EXPECT_GT(ToDb(Rms(mix)), -24.0) << sheet.mode;
        EXPECT_LT(ToDb(Rms(mix)), -12.0) << sheet.mode;
    }
}

}  // namespace
}  // namespace game::content
