/*
 * Checks that a delayed call counts real seconds, runs once, and is dropped with a log line when
 * no tween manager is current. The delay runs on the current TweenManager, so the first test makes
 * one current and ticks it from the world's Tweens stage with both scaled and unscaled time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/RealTimeDelay.h"

namespace game {
namespace {

TEST(RealTimeDelayTest, FiresAfterItsRealSecondsWhateverTheTimeScale) {
    // A delay on scaled time would fail each round: at 0 it would never fire, at 0.5 it would take
    // 1 s, and at 4 it would fire on the first step.
    for (float timeScale : {0.0f, 0.5f, 4.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        engine::World world;
        world.MakeCurrent();
        engine::TweenManager tweens;
        engine::TweenManager::SetCurrent(&tweens);
        world.AddSystem(engine::FrameStage::Tweens, [&](engine::World& w) {
            tweens.Tick(w.clock().deltaTime, w.clock().unscaledDeltaTime);
        });
        world.SetTimeScale(timeScale);
        int fired = 0;
        RealTimeDelay()(0.5f, [&] { ++fired; });
        RealTimeDelay()(0.25f, nullptr);  // an empty callback is allowed
        // Three steps make 0.375 s, and the fourth reaches 0.5 s exactly, since 0.125 has no
        // rounding error in binary.
        for (int i = 0; i < 3; ++i) world.Step(0.125);
        EXPECT_EQ(fired, 0);
        world.Step(0.125);
        EXPECT_EQ(fired, 1);
        for (int i = 0; i < 8; ++i) world.Step(0.125);
        EXPECT_EQ(fired, 1);  // once
        // The manager is a local of this round, so the global pointer to it must be cleared before
        // it is destroyed.
        engine::TweenManager::SetCurrent(nullptr);
    }
}

TEST(RealTimeDelayTest, WithoutATweenManagerTheCallIsDroppedWithALogLine) {
    engine::TweenManager::SetCurrent(nullptr);
    engine::log::Capture log;
    bool fired = false;
    // Even a delay of zero goes through the tween manager, so it is dropped too and not run on the
    // spot.
    RealTimeDelay()(0.0f, [&] { fired = true; });
    EXPECT_FALSE(fired);
    EXPECT_TRUE(log.Contains("AUDIO: no tween manager is running; a delayed call is dropped")) << log.text();
}

}  // namespace
}  // namespace game
