/*
 * Checks when delayed calls fire, how many times, and how late they report themselves to be. Time
 * comes from the frames a test feeds to the fixture's manager, so due times can be worked out by
 * hand: lateness is the end of the frame minus the moment the call was due. FiringRecorder keeps
 * that figure twice, from the tween and from the firing context, so the two can be compared.
 * Callbacks run inside the tick and read the test's clock there, so the clock has to be set before
 * the frame is run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TweenFixture.h"
#include "engine/core/FiringContext.h"
#include "engine/tween/DelayedCall.h"

namespace engine::testing {
namespace {

using DelayedCallTest = TweenTest;

// k counts from 1, so with no delay firing k is due at k * period.
struct Firing {
    int k;
    double lateness;         // Tween::Lateness()
    double contextLateness;  // FiringContext::Current()
    bool contextRealTime;
    double frameTime;
    double frameDt;
};

// Records every firing of one delayed call together with the frame it happened in.
class FiringRecorder {
  public:
    // The closure keeps a pointer to the recorder, so the recorder must stay where it is while the
    // tween can still fire. It reads call at firing time, which works because the handle is
    // assigned before the first frame runs.
    std::function<void()> Callback() {
        return [this] {
            // A missing context is stored as a lateness of -1, which can't pass for a real one
            // because lateness is at least zero.
            const FiringContext* ctx = FiringContext::Current();
            firings.push_back({static_cast<int>(firings.size()) + 1, call.Lateness(),
                               ctx ? ctx->lateness : -1, ctx && ctx->realTime, frameTime, frameDt});
        };
    }
    Tween call;
    // Set by the test before it runs a frame; tests that don't need them leave both at zero.
    double frameTime = 0, frameDt = 0;
    std::vector<Firing> firings;
};

TEST_F(DelayedCallTest, FiresOncePerPeriodWithoutDriftOverTenThousandPeriods) {
    const double period = 0.123456789;
    FiringRecorder rec;
    rec.call = DelayedCall(period, rec.Callback()).SetLoops(-1);

    // The fixed seed makes the engine produce the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 rng(20240611);
    // Frames last about 2.1 to 11.8 ms, far below the period of 123 ms, so no frame can hold two
    // firings.
    std::uniform_real_distribution<double> frameLength(0.3 / 144, 1.7 / 144);
    double time = 0;
    // The extra 0.05 s puts the 10000th firing safely inside the run, yet is too short to reach
    // the next one.
    while (time < 10000 * period + 0.05) {
        rec.frameDt = frameLength(rng);
        time += rec.frameDt;
        rec.frameTime = time;
        Frame(rec.frameDt);
        // The context exists only while a firing runs; one left behind would give later code a
        // stale lateness.
        ASSERT_EQ(FiringContext::Current(), nullptr);
    }

    ASSERT_EQ(rec.firings.size(), static_cast<size_t>(std::floor(time / period)));
    ASSERT_GE(rec.firings.size(), 10000u);
    for (const Firing& f : rec.firings) {
        SCOPED_TRACE(f.k);
        // The due time is computed as k * period rather than summed up, so an error that grew by a
        // little each period would show here.
        double ideal = f.frameTime - f.k * period;
        ASSERT_NEAR(f.lateness, ideal, 1e-9);
        ASSERT_EQ(f.contextLateness, f.lateness);
        ASSERT_FALSE(f.contextRealTime);
        ASSERT_GE(f.lateness, 0);
        // A firing later than its own frame is long was already due in the frame before and should
        // have run there.
        ASSERT_LT(f.lateness, f.frameDt);
    }
    EXPECT_TRUE(rec.call.IsActive());
}

TEST_F(DelayedCallTest, ALongFrameFiresEveryElapsedPeriodAndTheNextWhenDue) {
    FiringRecorder rec;
    rec.call = DelayedCall(1.0, rec.Callback()).SetLoops(5);

    // Periods end at 1.0 and 2.0, so at 2.5 the firings are 1.5 and 0.5 late. The remaining 0.5 s
    // must carry over, or the third would not be due at 3.0.
    Frame(2.5);
    ASSERT_EQ(rec.firings.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.firings[0].lateness, 1.5);
    EXPECT_DOUBLE_EQ(rec.firings[1].lateness, 0.5);

    Frame(0.25);
    EXPECT_EQ(rec.firings.size(), 2u);
    Frame(0.25);  // exactly 3.0: due, not late
    ASSERT_EQ(rec.firings.size(), 3u);
    EXPECT_EQ(rec.firings[2].lateness, 0.0);
    EXPECT_EQ(rec.call.CompletedLoops(), 3);
}

// loops is passed straight to SetLoops: 0 behaves as 1, and -1 repeats without end, so such a case
// can't expect completion.
struct LoopCase {
    const char* name;
    double period;
    int loops;
    double runSeconds;
    int expectedFirings;
    bool expectCompleted;
};

class DelayedCallLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(DelayedCallLoops, FiresItsCallbackPerLoopAndCompletesAfterTheLast) {
    const LoopCase& c = GetParam();
    int firings = 0, completions = 0;
    Tween call =
        DelayedCall(c.period, [&] { ++firings; }).SetLoops(c.loops).OnComplete([&] { ++completions; });

    Run(c.runSeconds, 1.0 / 60);

    EXPECT_EQ(firings, c.expectedFirings);
    EXPECT_EQ(completions, c.expectCompleted ? 1 : 0);
    EXPECT_EQ(call.IsActive(), !c.expectCompleted);
    // A finished call must also leave the manager, not just go inactive.
    EXPECT_EQ(manager.Count(), c.expectCompleted ? 0 : 1);
}

// The forever case runs 25.1 s, not 25, so that rounding in the summed frames can't cost it the
// 100th firing. A zero period would fit into a frame endlessly often, so it is held to one firing
// per frame: 10 frames of 1/60 s give 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCallLoops,
    ::testing::Values(LoopCase{"single", 0.5, 1, 3.0, 1, true}, LoopCase{"notYetDue", 0.5, 1, 0.49, 0, false},
                      LoopCase{"three", 0.5, 3, 3.0, 3, true}, LoopCase{"zeroMeansOne", 0.5, 0, 3.0, 1, true},
                      LoopCase{"forever", 0.25, -1, 25.1, 100, false},
                      LoopCase{"zeroPeriodOnce", 0.0, 1, 0.01, 1, true},
                      LoopCase{"zeroPeriodForeverOncePerFrame", 0.0, -1, 10.0 / 60, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedCallTest, CallbacksRunInOrderWithinAFrame) {
    Tween call = DelayedCall(1.0, Note("fire"))
                     .SetLoops(2)
                     .OnStepComplete(Note("step"))
                     .OnUpdate(Note("update"))
                     .OnComplete(Note("complete"))
                     .OnKill(Note("kill"));
    Frame(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"update"}));
    log.clear();
    Frame(2.0);  // both periods in one frame, then the end
    // Step callbacks follow their own firing, while update comes once per frame after all the
    // firings in it. Kill also runs on a natural end, after complete.
    EXPECT_EQ(log, (std::vector<std::string>{"fire", "step", "fire", "step", "update", "complete", "kill"}));
    EXPECT_FALSE(call.IsActive());
}

TEST_F(DelayedCallTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
    FiringRecorder game, real;
    int gameUpdates = 0;
    game.call = DelayedCall(0.5, game.Callback()).OnUpdate([&] { ++gameUpdates; });
    real.call = DelayedCall(0.5, real.Callback(), /*ignoreTimeScale=*/true);

    // Tick takes the game step first and the real step second. This loop passes one real second
    // and no game time; the real call has a single loop, so it fires once.
    for (int i = 0; i < 60; ++i) manager.Tick(0.0, 1.0 / 60);
    EXPECT_TRUE(game.firings.empty());
    // A step of zero doesn't count as an update either.
    EXPECT_EQ(gameUpdates, 0);
    EXPECT_EQ(game.call.Elapsed(), 0.0);
    ASSERT_EQ(real.firings.size(), 1u);
    EXPECT_TRUE(real.firings[0].contextRealTime);

    manager.Tick(0.5, 0.5);
    ASSERT_EQ(game.firings.size(), 1u);
    EXPECT_FALSE(game.firings[0].contextRealTime);
}

TEST_F(DelayedCallTest, SetUpdateSwitchesTheClock) {
    int firings = 0;
    // The handle is dropped at once, but the manager keeps the tween running.
    DelayedCall(0.5, [&] { ++firings; }).SetUpdate(true);
    manager.Tick(0.0, 0.5);
    EXPECT_EQ(firings, 1);
}

TEST_F(DelayedCallTest, ACallCreatedDuringTickStartsNowButFirstAdvancesNextTick) {
    FiringRecorder inner;
    DelayedCall(0.5, [&] { inner.call = DelayedCall(0.5, inner.Callback()); });

    // The outer call is due at 0.5, which leaves 0.5 s of this frame. That would be enough to fire
    // the inner call if the leftover were passed on to it.
    Frame(1.0);  // the outer fires; the inner, created inside, must not run in this frame
    ASSERT_TRUE(inner.call.IsActive());
    EXPECT_TRUE(inner.firings.empty());
    EXPECT_EQ(inner.call.Elapsed(), 0.0);

    Frame(0.5);
    ASSERT_EQ(inner.firings.size(), 1u);
    EXPECT_EQ(inner.firings[0].lateness, 0.0);
}

TEST_F(DelayedCallTest, DelayPushesEveryPeriodLater) {
    FiringRecorder rec;
    // The delay is served once, before the first loop, and not again between loops: due times are
    // 1.0 + 0.5 and 1.0 + 1.0.
    rec.call = DelayedCall(0.5, rec.Callback()).SetLoops(2).SetDelay(1.0);
    Frame(1.25);
    EXPECT_TRUE(rec.firings.empty());
    Frame(1.0);  // 2.25: due at 1.5 and 2.0
    ASSERT_EQ(rec.firings.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.firings[0].lateness, 0.75);
    EXPECT_DOUBLE_EQ(rec.firings[1].lateness, 0.25);
}

TEST_F(DelayedCallTest, PausedCallsDoNotAdvance) {
    int firings = 0;
    Tween call = DelayedCall(0.5, [&] { ++firings; });
    call.Pause();
    Frame(1.0);
    EXPECT_EQ(firings, 0);
    EXPECT_FALSE(call.IsPlaying());
    // Play resumes with nothing elapsed, so a whole period has to pass before the firing.
    call.Play();
    Frame(0.5);
    EXPECT_EQ(firings, 1);
}

TEST_F(DelayedCallTest, ElapsedWithinALoopAndDuration) {
    Tween call = DelayedCall(1.0, [] {}).SetLoops(3);
    Frame(1.25);
    EXPECT_DOUBLE_EQ(call.Elapsed(), 1.25);
    // Passing false leaves finished loops out: 1.25 is one loop of 1.0 plus 0.25.
    EXPECT_DOUBLE_EQ(call.Elapsed(false), 0.25);
    EXPECT_DOUBLE_EQ(call.Duration(), 3.0);
    EXPECT_DOUBLE_EQ(call.Duration(false), 1.0);
    EXPECT_TRUE(std::isinf(DelayedCall(1.0, [] {}).SetLoops(-1).Duration()));
}

// A call of period 0.8 made inside a firing 0.1 s late (due 0.9, run at 1.0), with frames of 0.25 s:
// set to start at the firing's time, it keeps that firing's grid (due 1.7 and 2.5) and reports its
// lateness against it, but still fires in the frames a plain call would (2.0 and 2.75).
TEST_F(DelayedCallTest, ACallMadeInAFiringCanKeepThatFiringsGrid) {
    struct Case {
        const char* what;
        bool startAtFiring;
        bool realTimeChild;
        // Expected lateness of the two firings, run at 2.0 and 2.75. Counted from 1.0 they are due
        // at 1.8 and 2.6, giving 0.2 and 0.15; on the grid of the firing due at 0.9 they are due
        // at 1.7 and 2.5, giving 0.3 and 0.25.
        double lateness[2];
    } cases[] = {
        {"plain: counts from the frame it was made in", false, false, {0.2, 0.15}},
        {"at the firing's time: on the firing's grid", true, false, {0.3, 0.25}},
        {"on the other clock: the game firing's grid does not apply", true, true, {0.2, 0.15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callbacks refer to locals of one pass through this loop, so no tween may live on
        // into the next.
        manager.KillAll();
        std::vector<double> frames, lateness, contextLateness;
        double now = 0;
        Tween child;
        DelayedCall(0.9, [&] {
            child = DelayedCall(0.8,
                                [&] {
                                    frames.push_back(now);
                                    lateness.push_back(child.Lateness());
                                    contextLateness.push_back(FiringContext::Current()->lateness);
                                })
                        .SetLoops(2)
                        .SetUpdate(c.realTimeChild);
            // This has to happen while the outer callback is still running, since outside a firing
            // there is no firing time to start from.
            if (c.startAtFiring) child.SetStartAtFiringTime();
        });
        for (int frame = 1; frame <= 12; ++frame) {
            now = frame * 0.25;
            // Both clocks get the same step, so the real-time child fires in the same frames and
            // only its lateness tells the cases apart.
            Frame(0.25);
        }
        ASSERT_EQ(frames, (std::vector<double>{2.0, 2.75}));
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(lateness[k], c.lateness[k], 1e-12);
            EXPECT_EQ(contextLateness[k], lateness[k]);
        }
    }
}

TEST_F(DelayedCallTest, StartingAtTheFiringsTimeOutsideAFiringChangesNothing) {
    std::vector<double> lateness;
    Tween call;
    // The call is due at 0.4 and runs at 0.5, the same as without the setter. The handle is
    // declared first because the callback reads it.
    call = DelayedCall(0.4, [&] { lateness.push_back(call.Lateness()); }).SetStartAtFiringTime();
    Frame(0.25);
    Frame(0.25);
    ASSERT_EQ(lateness.size(), 1u);
    EXPECT_NEAR(lateness[0], 0.1, 1e-12);
}

// Uses no fixture, because the fixture would make a manager current.
TEST(DelayedCallWithoutManager, GivesAnInertHandle) {
    TweenManager::SetCurrent(nullptr);
    Tween call = DelayedCall(0.5, [] {});
    EXPECT_FALSE(call.IsActive());
    call.SetLoops(3).Kill(true);  // harmless
}

}  // namespace
}  // namespace engine::testing
