/*
 * Runs an emitter through bursts, loops and stops and checks when and where its sparks appear.
 * SetUp writes a minimal spark prefab to a temporary folder, and the emitter loads it by path
 * through Resources. A test sets the burst, starts it with Play() and moves time on with
 * RunNotingEmissions(); both note the clock time of new sparks in `emissionTimes`. Stepping the
 * world directly would stamp sparks with a later time than their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "PoolTestWorld.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/ui/MySpawnParticle.h"
#include "game/ui/ParticleEffect.h"
#include "support/TempFolder.h"

using engine::GameObject;
using VondelFramework::MySpawnParticle;
using VondelFramework::ParticleEffect;
using VondelFramework::SimplePool;

namespace {

class MySpawnParticleTest : public pool_testing::PoolTestWorld {
  protected:
    testing_support::TempFolder dir;
    GameObject* emitterObject = nullptr;
    MySpawnParticle* emitter = nullptr;
    std::vector<double> emissionTimes;

    void SetUp() override {
        PoolTestWorld::SetUp();
        std::filesystem::create_directories(dir.path() / "Fx");
        std::ofstream(dir.path() / "Fx/Spark.json") << R"({"name":"Spark"})";
        engine::Resources::Instance().SetRoots({dir.path()});
        // The cache outlives a test, so it is cleared here and again in TearDown; otherwise
        // templates loaded from other roots could be served.
        engine::Resources::Instance().ClearCache();

        emitterObject = world.CreateGameObject("Emitter");
        emitterObject->transform().SetPosition({2, 3, 0});
        emitterObject->transform().SetRotation(45);
        emitterObject->AddComponent<ParticleEffect>()->shapeRadius = 0.5f;
        world.CreateGameObject("spawnPoint", emitterObject);
        emitter = emitterObject->AddComponent<MySpawnParticle>();
        emitter->particlePrefab.path = "Fx/Spark";
    }
    void TearDown() override {
        PoolTestWorld::TearDown();
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }

    // The upper bound is exclusive: 3 and 4 give exactly three emissions, 2 and 3 exactly two. The
    // interval is one second divided by that number, so 1/3 s and 0.5 s.
    void SetBurst(int minEmision, int maxEmision, bool isLoop) {
        emitter->minEmision = minEmision;
        emitter->maxEmision = maxEmision;
        emitter->isLoop = isLoop;
    }
    std::vector<GameObject*> Sparks() const {
        std::vector<GameObject*> out;
        for (size_t i = 0; i < world.rootCount(); ++i)
            if (world.root(i)->name().rfind("Spark (", 0) == 0) out.push_back(world.root(i));
        return out;
    }
    // Emissions are told apart by the sparks they leave as roots; sparks are never given back here.
    void NoteEmissions() {
        // Adds the current time once for each spark not yet noted, so two sparks from one step get
        // the same time.
        for (size_t n = Sparks().size(); emissionTimes.size() < n;)
            emissionTimes.push_back(world.clock().time);
    }
    void Play(float delaySpawn = -1) {
        // The first spark comes out within the call itself, hence the note right after it at the
        // unchanged clock time.
        emitter->Play(delaySpawn);
        NoteEmissions();
    }
    void RunNotingEmissions(double seconds, double dt) {
        // The small margin keeps rounding in the summed `t` from adding one step too many.
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            world.Step(dt);
            NoteEmissions();
        }
    }
};

TEST_F(MySpawnParticleTest, ABurstOfThreeEmitsExactlyThreeAThirdOfASecondApartInsideTheEmissionDisc) {
    SetBurst(3, 4, false);
    const double dt = 1.0 / 240;
    Play();
    EXPECT_TRUE(emitter->isPlaying);
    // By 0.9 s all three sparks are out, at about 0, 1/3 and 2/3 s, yet the emitter still counts
    // as playing.
    RunNotingEmissions(0.9, dt);
    EXPECT_TRUE(emitter->isPlaying);
    RunNotingEmissions(2, dt);
    EXPECT_FALSE(emitter->isPlaying);

    ASSERT_EQ(emissionTimes.size(), 3u);
    EXPECT_EQ(emissionTimes[0], 0);
    // Emissions can only fall on a step, so the gap may be off by about one step; 1.5 * dt allows
    // for that.
    for (size_t i = 1; i < emissionTimes.size(); ++i)
        EXPECT_NEAR(emissionTimes[i] - emissionTimes[i - 1], 1.0 / 3, 1.5 * dt);
    for (GameObject* spark : Sparks()) {
        const engine::Vec3 p = spark->transform().position();
        // The sparks must lie within shapeRadius of the emitter's position and take over its
        // rotation of 45.
        EXPECT_LE((p - engine::Vec3{2, 3, 0}).Length(), 0.5f + 1e-5);
        EXPECT_FLOAT_EQ(spark->transform().rotation(), 45);
    }
}

TEST_F(MySpawnParticleTest, ADelaySpawnAboveZeroReplacesTheIntervalOfTheBurst) {
    SetBurst(3, 4, false);
    Play(0.25f);
    RunNotingEmissions(2, kStep);
    // Compared exactly, so kStep has to add up to 0.25 without rounding.
    EXPECT_EQ(emissionTimes, (std::vector<double>{0, 0.25, 0.5}));
}

TEST_F(MySpawnParticleTest, ALoopEmitsUntilStoppedAndPlayingAgainRestartsInsteadOfAddingAStream) {
    SetBurst(2, 3, true);  // every 0.5 s
    Play();
    RunNotingEmissions(0.25, kStep);
    Play();  // restarts at 0.25
    RunNotingEmissions(1.75, kStep);
    // The first stream would have emitted at 0.5, 1.0 and 1.5. None of these appear; the times
    // after the restart count from 0.25.
    EXPECT_EQ(emissionTimes, (std::vector<double>{0, 0.25, 0.75, 1.25, 1.75}));

    emitter->Stop();
    EXPECT_FALSE(emitter->isPlaying);
    RunNotingEmissions(2, kStep);
    EXPECT_EQ(emissionTimes.size(), 5u);
}

// The single spark is the one emitted by the first Play(). Deactivation ends the loop, and a
// Play() on the inactive object neither emits nor sets isPlaying.
TEST_F(MySpawnParticleTest, DeactivatingTheEmitterStopsItAndAnInactiveEmitterCannotStart) {
    SetBurst(2, 3, true);
    Play();
    emitterObject->SetActive(false);
    EXPECT_FALSE(emitter->isPlaying);
    RunNotingEmissions(2, kStep);
    EXPECT_EQ(emissionTimes.size(), 1u);

    emitter->Play();
    EXPECT_FALSE(emitter->isPlaying);
    RunNotingEmissions(2, kStep);
    EXPECT_EQ(emissionTimes.size(), 1u);
}

}  // namespace
