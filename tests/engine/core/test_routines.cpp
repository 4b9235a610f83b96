/*
 * Checks how coroutines started on a component run, wait and stop as the world is stepped.
 * StartCoroutine runs the body up to its first wait within the call, and later steps resume it, so
 * the expected counts include one run before any frame. The small routines report through
 * references to the test's own variables, which must outlive every resumption. The fixture makes
 * one object with a Host component to own the routines, and Frames steps the world by a tenth of a
 * second at a time by default.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Host : public ComponentT<Host> {};

class Routines : public ::testing::Test {
  protected:
    World world;
    GameObject* object = nullptr;
    Host* host = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        object = world.CreateGameObject("host");
        host = object->AddComponent<Host>();
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

// The coroutine keeps the reference, not a copy of the log, so the log has to live as long as the
// routine can still be resumed.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount()));
}

TEST_F(Routines, RunSynchronouslyToTheFirstWaitThenOncePerFrame) {
    std::vector<std::string> log;
    RoutineHandle h = host->StartCoroutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    EXPECT_TRUE(h.IsRunning());
    // The second frame resumes the last wait and the body runs off its end, so the handle already
    // reports not running after that same frame.
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame 1", "frame 2"}));
    EXPECT_FALSE(h.IsRunning());
}

Routine WaitGame(bool& done, float s) {
    co_await WaitForSeconds{s};
    done = true;
}
Routine WaitReal(bool& done, float s) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    bool game = false, real = false;
    host->StartCoroutine(WaitGame(game, 0.5f));
    host->StartCoroutine(WaitReal(real, 0.5f));
    world.SetTimeScale(0);
    Frames(10);  // one real second
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    EXPECT_DOUBLE_EQ(world.clock().time, 0.0);
    world.SetTimeScale(1);
    // Four frames bring game time to 0.4, short of the 0.5 wait, and two more bring it to 0.6.
    // Checking on either side of 0.5 keeps rounding in the summed steps from deciding the result.
    Frames(4);
    EXPECT_FALSE(game);
    Frames(2);
    EXPECT_TRUE(game);
}

TEST_F(Routines, WaitSecondsResumesOnTheFirstFrameAtOrPastTheDueTime) {
    bool done = false;
    host->StartCoroutine(WaitGame(done, 0.25f));
    Frames(2);  // t = 0.2
    EXPECT_FALSE(done);
    Frames(1);  // t = 0.3
    EXPECT_TRUE(done);
}

Routine Child(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame{};
    log.push_back(2);
}
Routine Parent(std::vector<int>& log) {
    log.push_back(0);
    // The child starts at once, inside the parent's own run, so 0 and 1 are logged before any
    // frame. When the child ends in frame 1, the parent goes on in that same frame and logs 3
    // right after 2.
    co_await Child(log);
    log.push_back(3);
    co_await WaitUntil{[&log] { return log.size() > 10; }};
    log.push_back(99);
}

TEST_F(Routines, ANestedRoutineRunsLikeACallAndWaitUntilPollsEachFrame) {
    std::vector<int> log;
    host->StartCoroutine(Parent(log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    // The log had 4 entries, so the condition was false; with 11 it is true at the next poll and
    // the parent logs 99.
    log.resize(11, 7);
    Frames(1);
    EXPECT_EQ(log.back(), 99);
}

Routine WaitOnOwnedState(int& calls, bool& done) {
    std::string name = "a name long enough to live on the heap";
    // The lambda owns a heap-allocated string, so releasing a copy of it twice, or polling it
    // after release, would be a real memory error and not pass unnoticed.
    auto ready = [name, &calls] { return ++calls >= 3 && !name.empty(); };
    co_await WaitUntil{ready};
    done = true;
}

TEST_F(Routines, AConditionOwningItsCapturesIsPolledAndReleasedOnce) {
    int calls = 0;
    bool done = false;
    host->StartCoroutine(WaitOnOwnedState(calls, done));
    // The condition turns true on its third call. Being still unfinished after two frames shows
    // one poll per frame and none during StartCoroutine.
    Frames(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, 3);
}

Routine EndOfFrame(std::vector<std::string>& log) {
    co_await WaitForEndOfFrame{};
    log.push_back("end " + std::to_string(Time::frameCount()));
}

TEST_F(Routines, EndOfFrameWaitsResumeInTheSameFrameAfterDrawing) {
    std::vector<std::string> log;
    world.AddSystem(FrameStage::Render,
                    [&](World& w) { log.push_back("render " + std::to_string(w.clock().frameCount)); });
    Frames(1);
    // Started between frames 1 and 2, so the wait ends in frame 2, after that frame's render
    // system has logged.
    host->StartCoroutine(EndOfFrame(log));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"render 1", "render 2", "end 2"}));
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(Routines, StopWhenTheOwnerBecomesInactiveOrIsDestroyedOrIsStopped) {
    int a = 0, b = 0, c = 0;
    host->StartCoroutine(Forever(a));
    GameObject* other = world.CreateGameObject("other");
    other->AddComponent<Host>()->StartCoroutine(Forever(b));
    RoutineHandle h = host->StartCoroutine(Forever(c));
    // Each counter is 1 from its start and 3 after these two frames. Deactivating the owner stops
    // a and c there, while b ticks once more, to 4, because its object lives until the end of the
    // next frame.
    Frames(2);
    object->SetActive(false);
    world.Destroy(other);
    Frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);  // destruction waits for the end of its frame
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.routines().count(), 0u);

    object->SetActive(true);
    RoutineHandle h2 = host->StartCoroutine(Forever(c));
    // Starting already raised c to 4; stopping before the frame means that the wait is never
    // resumed and c stays there.
    host->StopCoroutine(h2);
    Frames(1);
    EXPECT_EQ(c, 4);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    int ticks = 0;
    object->SetActive(false);
    // The body doesn't run even to its first wait, so ticks stays 0.
    EXPECT_FALSE(host->StartCoroutine(Forever(ticks)).IsRunning());
    EXPECT_EQ(ticks, 0);
}

Routine Throws() {
    // Waiting first moves the throw into a world step, where the scheduler has to contain it and
    // go on with the other routines.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(Routines, AnErrorStopsOnlyThatRoutine) {
    int ticks = 0;
    host->StartCoroutine(Throws());
    host->StartCoroutine(Forever(ticks));
    Frames(3);
    // One tick at the start and one in each of three frames, including the frame in which the
    // other routine threw.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(world.routines().count(), 1u);
}

}  // namespace
