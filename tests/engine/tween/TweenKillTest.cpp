/*
 * Checks what killing a tween does and does not run: by handle, by target, all at once, from
 * inside callbacks and through a stale handle. Slide supplies a tween whose progress shows in
 * value and whose callbacks are counted, so a test can tell a plain kill from a completing one.
 * Several tests kill during a tick, when the manager is in the middle of running its tweens.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/FiringContext.h"
#include "engine/core/Log.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/ValueTween.h"

namespace engine::testing {
namespace {

// A float tween 0 -> 10 over 1 s, linear, with its callbacks counted.
class TweenKillTest : public TweenTest {
  protected:
    // The tween starts from the current value, not from a fixed 0, so an earlier slide in the same
    // test affects the next.
    Tween Slide(const void* target = nullptr) {
        return To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0)
            .SetEase(Ease::Linear)
            .SetTarget(target)
            .OnComplete([this] { ++completes; })
            .OnKill([this] { ++kills; });
    }
    float value = 0;
    int completes = 0, kills = 0;
    // Only their addresses are used, as two distinct targets.
    int a = 0, b = 0;  // targets
};

struct KillCase {
    bool complete;
    float expectedValue;
    int expectedCompletes;
};

class KillByHandle : public TweenKillTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillByHandle, StopsAtOnceAndCompletesOnlyWhenAsked) {
    Tween t = Slide();
    Frame(0.25);
    t.Kill(GetParam().complete);

    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(value, GetParam().expectedValue);
    EXPECT_EQ(completes, GetParam().expectedCompletes);
    EXPECT_EQ(kills, 1);
    // A further frame shows that nothing writes to value after the kill.
    Frame(1.0);
    EXPECT_EQ(value, GetParam().expectedValue);
    t.Kill(true);  // already dead
    EXPECT_EQ(completes, GetParam().expectedCompletes);
    EXPECT_EQ(kills, 1);
}

// After 0.25 s the slide stands at 2.5: a plain kill leaves it there, a completing one moves it to
// 10 and reports it once.
INSTANTIATE_TEST_SUITE_P(Cases, KillByHandle,
                         ::testing::Values(KillCase{false, 2.5f, 0}, KillCase{true, 10.0f, 1}));

TEST_F(TweenKillTest, CompletingADelayedCallRunsTheRemainingFiringsOnTime) {
    std::vector<double> lateness;
    Tween call = DelayedCall(1.0, [&] { lateness.push_back(FiringContext::Current()->lateness); })
                     .SetLoops(3)
                     .OnComplete(Note("complete"));
    Frame(1.5);
    call.Kill(true);
    // The first firing is due at 1.0 and runs at 1.5. The other two are played by Kill as if
    // exactly on time, so their lateness is 0.
    EXPECT_EQ(lateness, (std::vector<double>{0.5, 0.0, 0.0}));
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenKillTest, CompletingAForeverLoopEndsTheLoopItIsIn) {
    int firings = 0;
    Tween call = DelayedCall(1.0, [&] { ++firings; }).SetLoops(-1).OnComplete(Note("complete"));
    Frame(2.5);
    call.Kill(true);
    // Two firings by 2.5, plus the one that ends the third loop. An endless call has no last loop,
    // so completing has to stop at the current one.
    EXPECT_EQ(firings, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenKillTest, KillByTargetTakesEveryTweenOfThatTargetOnly) {
    Slide(&a);
    DelayedCall(5.0, [] {}).SetTarget(&a);
    Tween other = Slide(&b);
    Frame(0.5);

    EXPECT_TRUE(manager.IsTweening(&a));
    // Returns how many tweens were killed: the slide and the delayed call.
    EXPECT_EQ(manager.Kill(&a, /*complete=*/true), 2);
    EXPECT_FALSE(manager.IsTweening(&a));
    EXPECT_TRUE(manager.IsTweening(&b));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(manager.Count(), 1);
    EXPECT_EQ(completes, 1);  // the slide of a; the delayed call has no OnComplete
    // A null target matches nothing here, and the tween of b stays alive.
    EXPECT_EQ(manager.Kill(nullptr), 0);
    // The free function takes no manager and works on the current one.
    EXPECT_EQ(KillTweens(&b), 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(TweenKillTest, KillAllWithOrWithoutCompleting) {
    Slide();
    Slide();
    DelayedCall(1.0, [] {});
    manager.KillAll(false);
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(completes, 0);
    // Two, not three, because the delayed call has no OnKill.
    EXPECT_EQ(kills, 2);

    Slide();
    manager.KillAll(true);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenKillTest, ATweenKillingItselfInsideItsFiringStopsThere) {
    int firings = 0;
    Tween call;
    // Assigned after its declaration so that the callback can capture the handle and kill its own
    // tween.
    call = DelayedCall(0.1, [&] {
               ++firings;
               call.Kill();
           }).SetLoops(-1);
    Frame(1.0);  // ten periods in one frame, but it died at the first
    EXPECT_EQ(firings, 1);
    EXPECT_FALSE(call.IsActive());
    Frame(1.0);
    EXPECT_EQ(firings, 1);
}

TEST_F(TweenKillTest, KillingOthersFromACallbackIsSafeWhateverTheirPlaceInTheList) {
    int earlierRuns = 0, laterRuns = 0;
    Tween earlier = DelayedCall(0.1, [&] { ++earlierRuns; }).SetLoops(-1);
    Tween killer = DelayedCall(0.1, [&] {
        earlier.Kill();
        manager.Kill(&b);
    });
    // Tweens run in the order they were created, so this one comes after the killer and the first
    // one before it.
    Tween later = DelayedCall(0.1, [&] { ++laterRuns; }).SetLoops(-1).SetTarget(&b);

    Frame(0.1);
    EXPECT_EQ(earlierRuns, 1);  // ran before the killer this frame
    EXPECT_EQ(laterRuns, 0);    // killed before its turn
    EXPECT_FALSE(earlier.IsActive());
    EXPECT_FALSE(later.IsActive());
    // The killer has a single loop and ends by itself.
    EXPECT_FALSE(killer.IsActive());
    Frame(0.1);
    EXPECT_EQ(earlierRuns, 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(TweenKillTest, KillAllFromInsideACallbackAndNewTweensFromOnKill) {
    int reborn = 0;
    // KillAll also ends the call it is running in.
    DelayedCall(0.1, [&] { manager.KillAll(); }).SetLoops(-1);
    // The replacement is made while KillAll is still at work, and must not be swept away with the
    // rest.
    DelayedCall(0.1, [] {}).SetLoops(-1).OnKill([&] { DelayedCall(0.1, [&] { ++reborn; }); });
    Frame(0.1);
    EXPECT_EQ(manager.Count(), 1);  // only the one made by OnKill
    Frame(0.1);
    EXPECT_EQ(reborn, 1);
    EXPECT_EQ(manager.Count(), 0);
}

TEST_F(TweenKillTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Tween first = Slide();
    first.Kill();
    Frame(0.1);  // recycles the slot
    int firings = 0;
    Tween second = DelayedCall(0.5, [&] { ++firings; });

    EXPECT_NE(first, second);
    EXPECT_FALSE(first.IsActive());
    // If these reached the new tween, Pause would stop it and the firing below would not come.
    first.SetLoops(5).Pause();
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    Frame(0.5);
    EXPECT_EQ(firings, 1);
}

TEST_F(TweenKillTest, DestroyingTheManagerRunsNoCallbacks) {
    {
        TweenManager local;
        // Goes through the local manager directly, because the fixture's one is current. The inner
        // block ends that manager's life, with the tween still active, before the counts are
        // checked.
        local.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0)
            .OnKill([this] { ++kills; })
            .OnComplete([this] { ++completes; });
    }
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(completes, 0);
}

}  // namespace
}  // namespace engine::testing
