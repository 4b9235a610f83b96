// Input events keep the time they happened: a key or a touch read by a frame maps its age onto the
// frame's span of the game clock, never before the previous frame. And the time-scale hold of a
// full-screen ad: the clock stands still, and what the game sets meanwhile takes effect at release.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::Key;
using engine::World;

TEST(EventTimes, AKeyPressMapsItsAgeOntoTheFramesSpanOfTheGameClock) {
    World world;
    world.Step(0.5);
    struct Case {
        double age;
        float timeScale;
        double expectedBeforeFrame;  // game seconds before the reading frame's time
    } cases[] = {
        {0.0, 1, 0.0},            // the driver's presses: at the frame time
        {0.02, 1, 0.02},          // within the frame
        {1.0 / 30, 1, 1.0 / 30},  // at 30 frames a second, as far apart as they can be
        {0.5, 1, 1.0 / 30},       // older than the frame: the previous frame's time
        {0.02, 0.5f, 0.01},       // at half speed, half the game time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        world.SetTimeScale(c.timeScale);
        world.input().PushKeyDown(Key::Up, c.age);
        world.Step(1.0 / 30);
        EXPECT_TRUE(world.input().keyDown(Key::Up));
        EXPECT_NEAR(world.clock().time - Input::GetKeyDownTime(Key::Up), c.expectedBeforeFrame * 1.0, 1e-12);
        world.input().PushKeyUp(Key::Up);
        world.Step(1.0 / 30);
        EXPECT_EQ(Input::GetKeyDownTime(Key::Up), world.clock().time) << "not pressed: the frame time";
    }
}

TEST(EventTimes, ATwicePressedKeyKeepsItsFirstPressAndTouchesKeepTheirAge) {
    World world;
    world.Step(0.1);
    world.input().PushKeyDown(Key::Left, 0.03);
    world.input().PushKeyUp(Key::Left, 0.02);
    world.input().PushKeyDown(Key::Left, 0.01);
    world.input().PushTouchDown(0, {10, 10}, 0.025);
    world.Step(0.04);
    EXPECT_NEAR(world.clock().time - Input::GetKeyDownTime(Key::Left), 0.03, 1e-12);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_NEAR(world.clock().time - Input::EventGameTime(world.input().touch(0).age), 0.025, 1e-12);
    world.Step(0.04);
    EXPECT_EQ(world.input().touch(0).age, 0.0) << "a stationary touch has no event this frame";
}

TEST(EventTimes, AHeldTimeScaleKeepsWhatTheGameSetsForTheRelease) {
    struct Case {
        bool setDuringHold;
        float during;
        float after;
    } cases[] = {{false, 0, 0.5f}, {true, 1, 1}, {true, 0, 0}};
    for (const Case& c : cases) {
        World world;
        world.SetTimeScale(0.5f);
        world.HoldTimeScale();
        EXPECT_EQ(world.clock().timeScale, 0.0f);
        if (c.setDuringHold) world.SetTimeScale(c.during);
        world.Step(0.1);
        EXPECT_EQ(world.clock().time, 0.0) << "the clock stands still under the hold";
        EXPECT_EQ(world.requestedTimeScale(), c.setDuringHold ? c.during : 0.5f);
        world.ReleaseTimeScale();
        EXPECT_EQ(world.clock().timeScale, c.after);
    }
}

}  // namespace
