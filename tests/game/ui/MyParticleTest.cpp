/*
 * Spawns a bubble from the pool and follows its flight and its return in world time. MyParticle
 * moves the object along its own up axis, while the start lifetime of the ParticleEffect below it
 * decides when it goes back to the pool. Flight and wait are separate: the flight stops at 10
 * units, and the object stays active until the lifetime is over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PoolTestWorld.h"
#include "engine/core/Random.h"
#include "game/ui/MyParticle.h"
#include "game/ui/ParticleEffect.h"

using engine::GameObject;
using engine::Vec3;
using VondelFramework::MyParticle;
using VondelFramework::ParticleEffect;
using VondelFramework::SimplePool;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

class MyParticleTest : public pool_testing::PoolTestWorld {
  protected:
    std::unique_ptr<GameObject> bubble = MakeTemplate("Bubble");

    // The effect sits on a child, as in the art: MyParticle has to look below its own object.
    void SetUp() override {
        PoolTestWorld::SetUp();
        auto* particle = bubble->AddComponent<MyParticle>();
        // Equal bounds leave the draw no room, which fixes the speed at 5 units a second and makes
        // the positions predictable.
        particle->minSpeed = particle->maxSpeed = 5;
        auto fx = std::make_unique<GameObject>("fx");
        fx->AddComponent<ParticleEffect>()->startLifetime = 3;
        bubble->AddChild(std::move(fx));
    }
};

TEST_F(MyParticleTest, FliesTenUnitsAlongItsLocalUpAxisThenWaitsOutTheLifetimeAndGoesBack) {
    // A rotation of 90 degrees turns local up to -x, so after 0.5 s the bubble is 5 * 0.5 = 2.5
    // units to the left, with y and z unchanged.
    GameObject* b = SimplePool::Spawn(bubble.get(), {1, 1, 2}, 90);
    Run(0.5);
    ExpectNear(b->transform().position(), {1 - 2.5f, 1, 2});
    Run(2);  // the flight ended at 10 units, after 2 s
    ExpectNear(b->transform().position(), {1 - 10, 1, 2});
    EXPECT_TRUE(b->activeSelf());
    Run(0.5);  // the effect's start lifetime, 3 s
    EXPECT_FALSE(b->activeSelf());
    // Getting the same object back shows that it was returned to the pool and not merely
    // deactivated.
    EXPECT_EQ(SimplePool::Spawn(bubble.get(), {}, 0), b);
}

TEST_F(MyParticleTest, GoingBackEarlyStopsTheFlightAndTheLifetimeStartsAgainOnReuse) {
    GameObject* b = SimplePool::Spawn(bubble.get(), {0, 0, 0}, 0);
    Run(0.5);
    SimplePool::Despawn(b);
    const Vec3 stopped = b->transform().position();
    Run(0.5);
    ExpectNear(b->transform().position(), stopped);

    // The new wait runs from t = 1 to t = 4, so the bubble is still active at 3.75 and gone after
    // the last quarter second.
    EXPECT_EQ(SimplePool::Spawn(bubble.get(), {3, 0, 0}, 0), b);  // at t = 1
    Run(0.5);
    ExpectNear(b->transform().position(), {3, 2.5f, 0});
    Run(2.25);  // t = 3.75: the first wait would have ended at 3
    EXPECT_TRUE(b->activeSelf());
    Run(0.25);
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(MyParticleTest, SpeedIsDrawnBetweenMinAndMaxSpeed) {
    auto* particle = bubble->GetComponent<MyParticle>();
    particle->minSpeed = 2;
    particle->maxSpeed = 4;
    // A fixed seed makes the twenty draws the same on each run, so the spread check at the end
    // cannot fail by chance.
    engine::Random::Seed(7);
    // Both start outside the range of 2 to 4, so the first flight replaces them.
    float slowest = 10, fastest = 0;
    for (int i = 0; i < 20; ++i) {
        GameObject* b = SimplePool::Spawn(bubble.get(), {0, 0, 0}, 0);
        Run(1);
        // With rotation 0 the flight is along y, and even at speed 4 one second stays short of the
        // 10 unit limit, so y equals the speed.
        const float speed = b->transform().position().y;  // units in one second
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        SimplePool::Despawn(b);
    }
    EXPECT_GE(slowest, 2 - 1e-4);
    EXPECT_LE(fastest, 4 + 1e-4);
    EXPECT_GT(fastest - slowest, 1) << "the speed is not drawn anew for each flight";
}

}  // namespace
