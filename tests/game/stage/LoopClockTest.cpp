// The shared loop clock: where a beat joins the running cycle, how cycle timers come and go, and
// what the clock does as beats are added, removed, paused and soloed.
#include <gtest/gtest.h>

#include <cmath>

#include "StageWorld.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "game/core/GameEvents.h"
#include "game/data/GameDataMgr.h"

namespace stage_test {
namespace {

using game::GeneralVariables;

float TrackTime(const game::SlotBeatController& s) {
    return s.beatGuyAnimator->state().GetCurrent(0)->trackTime;
}

int ClipIndex(const game::SlotBeatController& s) {
    for (size_t i = 0; i < s.frequenceSounds.size(); ++i)
        if (s.frequenceSounds[i] == s.soundBeat->clip) return static_cast<int>(i);
    return -1;
}

class LoopClock : public StageWorld {};

// The start offset within a running cycle: T = 2 s, a 3-clip beat of cycle 2 joining at step 7,
// 5.5 s into the phase. The animation spans the sequence unless it replays at each step.
TEST_F(LoopClock, JoinsTheRunningCycleAtTheSharedOffset) {
    struct Case {
        const char* beat;
        int clip;
        float animation;
        int next;
    } cases[] = {
        {"g_three", 1, 3.5f, 2},       // 7 mod 3 = 1; offset 1.5; animation 1.5 + 2 x 1
        {"g_three_step", 1, 1.5f, 2},  // animation positioned within the current step only
        {"g_one", 0, 1.5f, 0},         // one clip: no step term, the index wraps at once
    };
    EnterBasic(game::BeatMode::Gym);
    ASSERT_FLOAT_EQ(root()->gameDataMgr->GetTimeLoopMode(), 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beat);
        game::SlotBeatController& s = slot(0);
        s.ApplyBeat(c.beat, false);
        GeneralVariables::currentIndexClipBeat = 7;
        GeneralVariables::timeBeatPlaying = 5.5f;
        s.PlayMatchingOrchestra();
        EXPECT_EQ(ClipIndex(s), c.clip);
        EXPECT_NEAR(TrackTime(s), c.animation, 1e-5);
        EXPECT_NEAR(s.soundBeat->time(), 1.5f, 1e-3);
        EXPECT_EQ(s.currentIndexSound, c.next);
        s.RemoveBeat();
    }
}

TEST_F(LoopClock, OneBeatRestartsItsCycleAndCountsSteps) {
    EnterBasic(game::BeatMode::Wedding);
    const double T = 0.47;
    slot(0).ApplyBeat("w_2", false);  // cycle 2
    const double start = now();
    EXPECT_EQ(snapshot()["stage"]["cycles"], nlohmann::json::array({2}));
    EXPECT_EQ(stage()->longestCycleBeat(), 2);
    float highest = 0;
    int resets = 0;
    float previous = 0;
    while (now() - start < 6 * T - 0.01) {
        Frames(1);
        const float phase = GeneralVariables::timeBeatPlaying;
        if (phase < previous) ++resets;
        highest = std::max(highest, phase);
        previous = phase;
    }
    EXPECT_EQ(resets, 2);  // at 2T and 4T
    EXPECT_LT(highest, 2 * T + 0.01);
    EXPECT_GT(highest, 2 * T - 0.02);
    EXPECT_EQ(GeneralVariables::currentIndexClipBeat, 5);
}

TEST_F(LoopClock, AFourStepBeatJoinsATwoStepClockAtItsNextBoundary) {
    EnterBasic(game::BeatMode::Wedding);
    const double T = 0.47;
    slot(0).ApplyBeat("w_2", false);  // cycle 2
    const double start = now();
    Advance(0.6);
    game::SlotBeatController& four = slot(1);
    four.ApplyBeat("w_3", false);  // cycle 4: plays at once, in step
    EXPECT_TRUE(four.soundBeat->isPlaying());
    EXPECT_NEAR(four.soundBeat->time(), now() - start, 0.01);
    EXPECT_EQ(stage()->dictTweenBeatLoop().size(), 1u);  // its timer waits for a boundary
    EXPECT_EQ(four.currentIndexSound, 0);                // one clip: wrapped already

    Advance(2 * T - 0.6 + 0.02);  // just past the 2-step boundary
    EXPECT_EQ(snapshot()["stage"]["cycles"], nlohmann::json::array({2, 4}));
    EXPECT_EQ(stage()->longestCycleBeat(), 4);
    EXPECT_NEAR(four.soundBeat->time(), 0.02, 0.01);  // restarted on the boundary
    // From now on the phase resets every 4T: it passes 2T before coming back.
    Advance(3 * T);
    EXPECT_NEAR(GeneralVariables::timeBeatPlaying, 3 * T + 0.02, 0.01);
    Advance(T);
    EXPECT_NEAR(GeneralVariables::timeBeatPlaying, 0.02, 0.01);
}

TEST_F(LoopClock, RemovingTheLastBeatStopsTheClockAndTheNextStartsItAtStepZero) {
    EnterBasic(game::BeatMode::Wedding);
    slot(0).ApplyBeat("w_1", false);
    slot(1).ApplyBeat("w_2", false);
    Advance(2.0);
    ASSERT_GT(GeneralVariables::currentIndexClipBeat, 0);
    slot(0).RemoveBeat();
    EXPECT_TRUE(stage()->IsLoopRunning());
    slot(1).RemoveBeat();
    EXPECT_FALSE(stage()->IsLoopRunning());
    EXPECT_EQ(snapshot()["stage"]["cycles"], nlohmann::json::array());
    EXPECT_EQ(stage()->CountSlotFilled(), 0);

    slot(2).ApplyBeat("w_3", false);
    EXPECT_EQ(GeneralVariables::currentIndexClipBeat, 0);
    EXPECT_EQ(stage()->longestCycleBeat(), 4);
    EXPECT_FLOAT_EQ(GeneralVariables::timeBeatPlaying, 0);
}

TEST_F(LoopClock, PauseAndSoloAndTheirUndoing) {
    EnterBasic(game::BeatMode::Wedding);
    game::GameEvents& events = *root()->gameEvents;
    for (int i = 0; i < 3; ++i) slot(i).ApplyBeat(i == 0 ? "w_1" : "w_4", false);  // all cycle 1
    game::SlotBeatController &a = slot(0), &b = slot(1), &c = slot(2);

    events.onPauseBeat.Raise(&c);
    EXPECT_TRUE(c.IsPausing);
    EXPECT_FLOAT_EQ(c.beatGuyAnimator->timeScale, 0);
    EXPECT_FLOAT_EQ(c.beatGuyAnimator->material().GetFloat("_FillPhase"), 0.5f);
    const int held = c.currentIndexSound;
    const int moving = b.currentIndexSound;
    Advance(0.5);  // one boundary: the paused slot is skipped and keeps its clip index
    EXPECT_EQ(c.currentIndexSound, held);
    EXPECT_NE(b.currentIndexSound, moving);  // two clips: it advanced
    EXPECT_FALSE(c.soundBeat->isPlaying());

    events.onPauseOtherBeats.Raise(&a);  // solo a
    EXPECT_TRUE(a.IsPauseOthers);
    EXPECT_FALSE(a.IsPausing);
    EXPECT_TRUE(b.IsPausing);
    EXPECT_TRUE(c.IsPausing);
    events.onResumeOtherBeats.Raise(&a);  // every other slot, the one paused before the solo too
    EXPECT_FALSE(a.IsPauseOthers);
    EXPECT_FALSE(b.IsPausing);
    EXPECT_FALSE(c.IsPausing);
    EXPECT_FLOAT_EQ(c.beatGuyAnimator->timeScale, 1);
    EXPECT_FLOAT_EQ(c.beatGuyAnimator->material().GetFloat("_FillPhase"), 0);
    EXPECT_NEAR(c.soundBeat->time(), GeneralVariables::timeBeatPlaying, 0.01);  // back in step

    events.onPauseBeat.Raise(&b);
    events.onResumeBeat.Raise(&b);
    EXPECT_FALSE(b.IsPausing);
    EXPECT_TRUE(b.soundBeat->isPlaying());
}

}  // namespace
}  // namespace stage_test

namespace stage_test {
namespace {

// The snapshot's loop progress is the place in the longest cycle, read from the audio of a singer
// of that cycle. The two-step cycle gets its timer at the first one-step boundary, T, and runs from
// there.
TEST_F(LoopClock, LoopProgressFollowsTheLongestCycle) {
    EnterBasic(game::BeatMode::Wedding);
    const double T = 0.47;
    EXPECT_EQ(snapshot()["stage"]["loopProgress"], 0.0);
    slot(0).ApplyBeat("w_1", false);  // cycle 1
    slot(1).ApplyBeat("w_2", false);  // cycle 2, the longest from its first boundary on
    const double start = now();
    Advance(T + 0.5 * T);  // past the first one-step boundary: the two-step cycle has its timer
    for (double at : {2.5 * T, 3.5 * T, 4.1 * T}) {
        Advance(start + at - now());
        const double expected = std::fmod(at - T, 2 * T) / (2 * T);
        EXPECT_NEAR(snapshot()["stage"]["loopProgress"].get<double>(), expected, 0.03) << at;
    }
}

}  // namespace
}  // namespace stage_test
