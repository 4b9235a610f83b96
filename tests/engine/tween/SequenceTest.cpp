/*
 * Checks that a sequence plays its tweens, callbacks and intervals in time order, whatever the
 * frame length, and that it takes over the tweens given to it. Items are placed first and the
 * manager is ticked afterwards, because a started sequence accepts no more. Callbacks append to
 * the shared log, so most tests compare that log with the expected order.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/FiringContext.h"
#include "engine/core/Log.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ValueTween.h"

namespace engine::testing {
namespace {

class SequenceTest : public TweenTest {
  protected:
    // A linear float tween over `duration` that notes its completion.
    Tween Move(float& v, float end, double duration, std::string name) {
        // Holds a reference to v, which must outlive the tween; the start value is read through
        // the getter rather than passed in.
        return To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete(Note(name + " done"));
    }
    // Notes the callback together with the value of `x` at that moment.
    std::function<void()> NoteWithValue(std::string what, const float& v) {
        // The cast cuts off the fraction, so a tween still at 9.99 would log 9 and fail a test
        // that expects 10.
        return [this, what, &v] { log.push_back(what + "@" + std::to_string(static_cast<int>(v))); };
    }
    // 0: A; 0..0.5 x -> 10; 0.25: D (inserted last); 0.5: B; 0.5..1.5 interval; 1.5: C; 1.5..2 y -> 4.
    Sequence OrderSequence() {
        Sequence s = NewSequence();
        s.AppendCallback(NoteWithValue("A", x))
            .Append(Move(x, 10, 0.5, "x"))
            .AppendCallback(NoteWithValue("B", x))
            .AppendInterval(1.0)
            .AppendCallback(Note("C"))
            .Append(Move(y, 4, 0.5, "y"))
            .InsertCallback(0.25, Note("D"))
            .OnComplete(Note("sequence done"));
        return s;
    }
    float x = 0, y = 0;
};

class SequenceOrder : public SequenceTest, public ::testing::WithParamInterface<double> {};

TEST_P(SequenceOrder, CallbacksAndTweensHappenInTimeOrderWhateverTheFrameLength) {
    Sequence s = OrderSequence();
    // 0.5 + 1.0 + 0.5; the callback inserted at 0.25 adds no length.
    EXPECT_DOUBLE_EQ(s.Duration(), 2.0);
    Run(3.0, GetParam());

    EXPECT_EQ(log, (std::vector<std::string>{"A@0", "D", "x done", "B@10", "C", "y done", "sequence done"}));
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 4.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(manager.Count(), 0);
}

// Run cuts the 10.0 down to the 3 s it is asked for, so that case plays the whole sequence in a
// single frame. At 0.3 several items share a frame, and at 1/144 they are spread out.
INSTANTIATE_TEST_SUITE_P(FrameLengths, SequenceOrder, ::testing::Values(10.0, 0.3, 1.0 / 144));

TEST_F(SequenceTest, CallbacksOnALongFrameReportLatenessAgainstTheFrame) {
    std::vector<double> lateness;
    // The context can be read without a check because record runs only inside firings.
    auto record = [&] { lateness.push_back(FiringContext::Current()->lateness); };
    Sequence s = NewSequence();
    s.AppendInterval(0.5).AppendCallback(record).AppendInterval(1.0).AppendCallback(record);
    s.Append(DelayedCall(0.25, record));  // a firing nested in the sequence, due at 1.75
    Frame(2.0);
    // Due at 0.5, 1.5 and 1.75 in a frame ending at 2.0. These values are exact in binary, so
    // plain equality holds.
    EXPECT_EQ(lateness, (std::vector<double>{1.5, 0.5, 0.25}));
}

TEST_F(SequenceTest, JoinRunsAlongsideAndInsertPlacesAtATime) {
    Sequence s = NewSequence();
    // Join starts y together with x, and the call inserted at 0.5 fires 0.25 later, at 0.75. The
    // longest item, y, sets the length of 2.0.
    s.Append(Move(x, 10, 1.0, "x")).Join(Move(y, 20, 2.0, "y")).Insert(0.5, DelayedCall(0.25, Note("call")));
    EXPECT_DOUBLE_EQ(s.Duration(), 2.0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 5);
    EXPECT_TRUE(log.empty());
    Frame(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"call", "x done"}));
}

TEST_F(SequenceTest, PrependGoesFirstAndPushesTheRestLater) {
    Sequence s = NewSequence();
    s.AppendCallback(Note("was first")).Append(Move(x, 10, 1.0, "x"));
    // The interval goes in front of y, so y runs from 0.25 to 0.75 and x from 0.75 to 1.75. At 0.5
    // y is halfway, at 2.5.
    s.Prepend(Move(y, 5, 0.5, "y")).PrependInterval(0.25);
    EXPECT_DOUBLE_EQ(s.Duration(), 1.75);
    Frame(0.5);
    EXPECT_FLOAT_EQ(y, 2.5);
    EXPECT_EQ(x, 0);
    Frame(1.25);
    EXPECT_EQ(log, (std::vector<std::string>{"y done", "was first", "x done"}));
    EXPECT_EQ(x, 10);
}

TEST_F(SequenceTest, LoopsReplayEveryCallbackAndRestartTweensFromTheirStart) {
    int steps = 0, completes = 0;
    Sequence s = NewSequence();
    s.Append(Move(x, 10, 1.0, "x"))
        .InsertCallback(0.5, Note("mid"))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });

    Frame(1.25);  // into the second loop: x is back near its start
    EXPECT_FLOAT_EQ(x, 2.5);
    Frame(10.0);
    // A tween inside the sequence reports completion in each loop, while the sequence's own
    // OnComplete runs once, after the last.
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "x done", "mid", "x done", "mid", "x done"}));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(x, 10);
}

TEST_F(SequenceTest, ItsTweensAreOwnedAndDieWithIt) {
    log::Capture capture;
    int kills = 0;
    Tween child = Move(x, 10, 1.0, "x").OnKill([&] { ++kills; });
    Sequence s = NewSequence();
    s.Append(child).AppendCallback(Note("end"));
    // Once appended, the child no longer counts as a tween of its own.
    EXPECT_EQ(manager.Count(), 1);

    child.Kill();  // controlled by its sequence
    // The refused Kill is reported in the log, which is why the capture is set up first.
    EXPECT_TRUE(capture.Contains("TWEEN:"));
    Frame(0.5);
    EXPECT_FLOAT_EQ(x, 5);  // advanced once, by the sequence, not also on its own

    s.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(kills, 1);
    // Killing without completing skips both the child's completion note and the pending end
    // callback.
    EXPECT_TRUE(log.empty());
    Frame(1.0);
    EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(SequenceTest, KillCompletingRunsWhatRemainsInOrder) {
    Sequence s = NewSequence();
    s.Append(Move(x, 10, 1.0, "x")).AppendCallback(NoteWithValue("after x", x)).Append(Move(y, 3, 1.0, "y"));
    s.OnComplete(Note("sequence done"));
    Frame(0.5);
    // Only 0.5 s of 2 s have passed. The rest is played in order, so x reaches 10 before the
    // callback reads it.
    s.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"x done", "after x@10", "y done", "sequence done"}));
    EXPECT_EQ(y, 3);
}

TEST_F(SequenceTest, NestedSequencesKeepTheirOrder) {
    Sequence inner = NewSequence();
    inner.AppendCallback(Note("inner start")).AppendInterval(1.0).AppendCallback(Note("inner end"));
    Sequence outer = NewSequence();
    outer.AppendCallback(Note("outer start")).Append(inner).AppendCallback(Note("outer end"));
    // The inner sequence counts with its full length. Both start callbacks fall at time 0, where
    // the order of adding decides.
    EXPECT_DOUBLE_EQ(outer.Duration(), 1.0);
    Frame(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SequenceTest, ARealTimeSequenceRunsAtTimeScaleZero) {
    Sequence s = NewSequence();
    s.AppendInterval(0.5).AppendCallback(Note("cb")).SetUpdate(true);
    manager.Tick(0.0, 0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"cb"}));
}

TEST_F(SequenceTest, RefusesItemsOnceStartedOrTweensThatAlreadyRan) {
    log::Capture capture;
    // Left to run on its own, so the first frame advances it and it can no longer be appended.
    Tween ran = Move(y, 1, 1.0, "y");
    Sequence s = NewSequence();
    s.AppendInterval(1.0);
    Frame(0.25);
    s.AppendCallback(Note("late"));
    s.Append(Move(x, 1, 1.0, "x"));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.0);

    Sequence other = NewSequence();
    // Two refusals: a tween that has already run, and a sequence placed inside itself. Neither
    // adds to the length.
    other.Append(ran).Append(other);
    EXPECT_DOUBLE_EQ(other.Duration(), 0.0);
    EXPECT_TRUE(capture.Contains("TWEEN:"));
    Frame(2.0);  // the refused tweens ran on their own; the refused callback never fires
    EXPECT_EQ(log, (std::vector<std::string>{"y done", "x done"}));
}

}  // namespace
}  // namespace engine::testing
