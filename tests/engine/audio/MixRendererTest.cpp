#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/MixRenderer.h"

namespace engine {
namespace {

using audiotest::ConstantClip;
using audiotest::RampClip;
using audiotest::SineClip;

// The audio-thread half on its own, fed commands by hand.
class MixRendererTest : public ::testing::Test {
  protected:
    MixRendererTest()
        : commands(1024),
          events(1024),
          record(1 << 16),
          renderer(MixerLayout::Default(), audiotest::kRate, 64, {&commands, &events, &record}) {}

    void Play(uint32_t slot, const AudioClipPtr& clip, int64_t target, bool loop = false, float volume = 1.0f,
              int group = 0) {
        AudioCommand c;
        c.type = AudioCommandType::Play;
        c.slot = slot;
        c.generation = 1;
        c.target = target;
        c.clip = clip->data();
        c.clipFrames = clip->samples();
        c.value = volume;
        c.flag = loop;
        c.group = static_cast<int16_t>(group);
        commands.TryPush(c);
    }
    void GroupGain(int group, float gain, int64_t target) {
        AudioCommand c;
        c.type = AudioCommandType::SetGroupGain;
        c.group = static_cast<int16_t>(group);
        c.value = gain;
        c.target = target;
        commands.TryPush(c);
    }
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -7.0f);
        renderer.Render(out.data(), frames);
        return out;
    }
    void VoiceCommand(AudioCommandType type, uint32_t slot, int64_t target) {
        AudioCommand c;
        c.type = type;
        c.slot = slot;
        c.generation = 1;
        c.target = target;
        commands.TryPush(c);
    }
    static float LargestStep(const std::vector<float>& s) {
        float worst = 0;
        for (size_t i = 2; i < s.size(); i += 2) worst = std::max(worst, std::abs(s[i] - s[i - 2]));
        return worst;
    }
    static float Peak(const std::vector<float>& s) {
        float p = 0;
        for (float v : s) p = std::max(p, std::abs(v));
        return p;
    }

    SpscQueue<AudioCommand> commands;
    SpscQueue<AudioEvent> events;
    SpscQueue<StereoFrame> record;
    MixRenderer renderer;
};

TEST_F(MixRendererTest, CommandLandsOnItsTargetSampleInsideABlock) {
    const auto ramp = RampClip(1000);
    Play(0, ramp, 300);
    const auto out = Render(512);
    EXPECT_EQ(out[2 * 299], 0.0f);
    EXPECT_EQ(out[2 * 300], ramp->at(0));
    EXPECT_EQ(out[2 * 511], ramp->at(2 * 211));
    EXPECT_EQ(renderer.renderedFrames(), 512);
}

TEST_F(MixRendererTest, LateStartEntersTheClipAsFarAsItIsLate) {
    const auto ramp = RampClip(1000);
    Render(256);
    Play(0, ramp, 200);  // 56 frames already rendered past its target
    const auto out = Render(10);
    EXPECT_EQ(out[0], ramp->at(2 * 56));
}

// The device clock resync skips the timeline ahead; a start queued before the skip in the same
// pull is then already due and must start (late) instead of bending the span arithmetic.
TEST_F(MixRendererTest, ASkipThatMakesAnEarlierQueuedCommandDueStartsItLateAndRendersEveryFrame) {
    const auto ramp = RampClip(4000);
    Play(0, ramp, 600);
    AudioCommand skip;
    skip.type = AudioCommandType::SkipTo;
    skip.position = 1000;
    skip.target = 0;
    commands.TryPush(skip);
    const auto out = Render(512);
    EXPECT_EQ(renderer.renderedFrames(), 1000 + 512);
    EXPECT_EQ(out[0], ramp->at(2 * 400)) << "started 400 frames late, on its grid";
    EXPECT_EQ(out[2 * 511], ramp->at(2 * 911));
}

// A singer joining or leaving mid-note glides instead of stepping: on a held level of 0.25 a cut
// would be a step of 0.25; a few milliseconds of fade keep every step tiny.
TEST_F(MixRendererTest, AVoiceJoiningOrLeavingMidClipFadesWithoutAStep) {
    struct Case {
        const char* what;
        std::vector<std::pair<AudioCommandType, int64_t>> commands;  // at these samples
        float levelAtEnd;
    };
    const Case cases[] = {
        {"stopped", {{AudioCommandType::Stop, 1000}}, 0.0f},
        {"paused", {{AudioCommandType::Pause, 1000}}, 0.0f},
        {"paused and resumed", {{AudioCommandType::Pause, 1000}, {AudioCommandType::UnPause, 2000}}, 0.25f},
        {"resumed mid-fade", {{AudioCommandType::Pause, 1000}, {AudioCommandType::UnPause, 1100}}, 0.25f},
    };
    const auto held = ConstantClip(0.25f, 48000);
    for (const Case& c : cases) {
        MixRenderer fresh(MixerLayout::Default(), audiotest::kRate, 8, {&commands, &events, &record});
        Play(0, held, 0, /*loop=*/true);
        for (const auto& [type, at] : c.commands) VoiceCommand(type, 0, at);
        std::vector<float> out(2 * 4000);
        fresh.Render(out.data(), 4000);
        EXPECT_LT(LargestStep(out), 0.01f) << c.what;
        EXPECT_FLOAT_EQ(out[out.size() - 2], c.levelAtEnd) << c.what;
        AudioEvent e;
        while (events.TryPop(e)) {
        }
    }
}

TEST_F(MixRendererTest, AStartInsideTheClipFadesInAndAStartFromItsFirstSampleIsExact) {
    const auto held = ConstantClip(0.25f, 48000);
    AudioCommand mid;
    mid.type = AudioCommandType::Play;
    mid.slot = 1;
    mid.generation = 1;
    mid.target = 100;
    mid.position = 5000;  // a beat dropped between boundaries
    mid.clip = held->data();
    mid.clipFrames = held->samples();
    mid.value = 1.0f;
    commands.TryPush(mid);
    const auto out = Render(1000);
    EXPECT_LT(LargestStep(out), 0.01f);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.25f);

    const auto ramp = RampClip(1000);
    Play(2, ramp, 1200);
    const auto atBoundary = Render(400);
    EXPECT_EQ(atBoundary[2 * 200], 0.25f + ramp->at(0)) << "from sample 0: not faded";
    EXPECT_EQ(atBoundary[2 * 201], 0.25f + ramp->at(2));
}

// A pause keeps its place: after the fade out and in, the clip goes on from where it was paused.
TEST_F(MixRendererTest, APausedVoiceResumesFromTheSampleItWasPausedAt) {
    const auto ramp = RampClip(20000);
    Play(0, ramp, 0);
    VoiceCommand(AudioCommandType::Pause, 0, 1000);
    VoiceCommand(AudioCommandType::UnPause, 0, 3000);
    const auto out = Render(4000);
    // 1000 frames played before the pause; 800 frames after the resume (past its fade) it is at 1800.
    EXPECT_EQ(out[2 * 3800], ramp->at(2 * 1800));
}

TEST_F(MixRendererTest, OverlappingCopiesOfOneClipAddUp) {
    const auto ramp = RampClip(2000);
    Play(0, ramp, 0);
    Play(1, ramp, 100);
    const auto out = Render(1500);
    for (int n = 0; n < 1500; ++n) {
        const float expected = ramp->at(2 * n) + (n >= 100 ? ramp->at(2 * (n - 100)) : 0.0f);
        ASSERT_EQ(out[2 * n], expected) << n;
    }
}

TEST_F(MixRendererTest, LoopWrapsWithoutADiscontinuity) {
    // Exactly 3 cycles of a 480-frame period, looped across many blocks of odd sizes.
    const auto sine = SineClip(480, 3, 0.5f);
    Play(0, sine, 0, /*loop=*/true);
    std::vector<float> all;
    for (int block : {137, 512, 1000, 3, 4096}) {
        const auto out = Render(block);
        all.insert(all.end(), out.begin(), out.end());
    }
    const int64_t frames = static_cast<int64_t>(all.size() / 2);
    ASSERT_GT(frames, 3 * sine->samples());
    for (int64_t n = 0; n < frames; ++n) ASSERT_EQ(all[2 * n], sine->at(2 * (n % sine->samples()))) << n;
    // And the largest step anywhere, seams included, is that of the sine itself.
    float worstStep = 0;
    for (int64_t n = 1; n < frames; ++n)
        worstStep = std::max(worstStep, std::abs(all[2 * n] - all[2 * (n - 1)]));
    EXPECT_LE(worstStep, 0.5f * 2 * std::sin(std::numbers::pi / 480) + 1.0f / 32768);  // + one 16-bit step
}

TEST_F(MixRendererTest, FinishedVoiceIsHandedBackOnce) {
    const auto clip = ConstantClip(0.1f, 100);
    Play(3, clip, 0);
    Render(512);
    AudioEvent e;
    ASSERT_TRUE(events.TryPop(e));
    EXPECT_EQ(e.type, AudioEventType::VoiceReleased);
    EXPECT_EQ(e.slot, 3u);
    EXPECT_FALSE(events.TryPop(e));
}

TEST_F(MixRendererTest, LimiterKeepsEightLoudBeatsUnderFullScale) {
    const auto loud = SineClip(96, 50, 0.9f);  // 500 Hz at -0.9 dBFS
    for (uint32_t i = 0; i < 8; ++i) Play(i, loud, 0);
    const auto out = Render(4800);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out), 0.9f);  // limited, not muted
}

TEST_F(MixRendererTest, LimiterLeavesANormalLevelSourceUntouched) {
    const auto source = SineClip(96, 50, 0.5f);
    Play(0, source, 0);
    const auto out = Render(4800);
    for (int n = 0; n < 4800; ++n) ASSERT_EQ(out[2 * n], source->at(2 * n)) << n;
}

TEST_F(MixRendererTest, SilencedGroupOutputsExactZerosAfterItsRamp) {
    const int music = 1, sfx = 2;
    const auto song = ConstantClip(0.3f, 48000), tick = ConstantClip(0.2f, 48000);
    Play(0, song, 0, true, 1.0f, music);
    GroupGain(music, 0.0f, 1000);
    auto out = Render(2000);
    EXPECT_EQ(out[2 * 999], audiotest::Pcm(0.3f));
    EXPECT_GT(out[2 * 1100], 0.0f);  // still gliding down
    EXPECT_LT(out[2 * 1100], audiotest::Pcm(0.3f));
    for (int n = 1240; n < 2000; ++n) ASSERT_EQ(out[2 * n], 0.0f) << n;  // 5 ms = 240 frames

    Play(1, tick, 2000, true, 1.0f, sfx);
    out = Render(100);
    EXPECT_EQ(out[0], audiotest::Pcm(0.2f));  // the other group is not touched
}

}  // namespace
}  // namespace engine
