/*
 * Writes one template carrying five components, loads it through Resources and reads back each
 * value from the typed component. The registration, the roots and the cache are shared by the
 * whole process, so the test sets them up before loading and puts roots and cache back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/core/GameComponents.h"
#include "game/ui/AutoDeSpawn.h"
#include "game/ui/AutoDisable.h"
#include "game/ui/MyParticle.h"
#include "game/ui/MySpawnParticle.h"
#include "game/ui/ParticleEffect.h"
#include "support/TempFolder.h"

using namespace VondelFramework;

namespace {

// Templates set these components up by type and field name; a renamed field would silently be lost.
TEST(PoolComponentFields, TemplatesSetEveryFieldByItsName) {
    testing_support::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "Fx");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir.path() / "Fx/Burst.json") << R"({"name":"Burst","components":[
        {"type":"ParticleEffect","startLifetime":0.8,"shapeRadius":1.5,"playOnAwake":false},
        {"type":"AutoDisable","timeDelay":2,"ignoreTimescale":true},
        {"type":"AutoDeSpawn","timeDelay":3,"ignoreTimescale":true,"probalityNoDespawn":0.5},
        {"type":"MyParticle","minSpeed":1,"maxSpeed":4},
        {"type":"MySpawnParticle","particlePrefab":"Fx/Spark","minEmision":3,"maxEmision":6,"isLoop":true}]})";
    engine::Resources::Instance().SetRoots({dir.path()});
    // A template cached earlier under the same path must not answer for this one.
    engine::Resources::Instance().ClearCache();
    game::RegisterGameComponents();

    const engine::GameObject* burst = engine::Resources::Instance().LoadTemplate("Fx/Burst");
    ASSERT_NE(burst, nullptr);
    auto* effect = burst->GetComponent<ParticleEffect>();
    auto* disable = burst->GetComponent<AutoDisable>();
    auto* despawn = burst->GetComponent<AutoDeSpawn>();
    auto* particle = burst->GetComponent<MyParticle>();
    auto* spawner = burst->GetComponent<MySpawnParticle>();
    // The pointers are dereferenced below, so one missing component has to stop the test here.
    ASSERT_TRUE(effect && disable && despawn && particle && spawner);
    EXPECT_FLOAT_EQ(effect->startLifetime, 0.8f);
    EXPECT_FLOAT_EQ(effect->shapeRadius, 1.5f);
    EXPECT_FALSE(effect->playOnAwake);
    EXPECT_FLOAT_EQ(disable->timeDelay, 2);
    EXPECT_TRUE(disable->ignoreTimescale);
    EXPECT_FLOAT_EQ(despawn->timeDelay, 3);
    EXPECT_TRUE(despawn->ignoreTimescale);
    // The JSON keys are probalityNoDespawn, minEmision and maxEmision, spelled just so; templates
    // must use the same letters.
    EXPECT_FLOAT_EQ(despawn->probalityNoDespawn, 0.5f);
    EXPECT_FLOAT_EQ(particle->minSpeed, 1);
    EXPECT_FLOAT_EQ(particle->maxSpeed, 4);
    // No Fx/Spark file is written, so loading Burst must keep the reference as a path without
    // needing its target.
    EXPECT_EQ(spawner->particlePrefab.path, "Fx/Spark");
    EXPECT_EQ(spawner->minEmision, 3);
    EXPECT_EQ(spawner->maxEmision, 6);
    EXPECT_TRUE(spawner->isLoop);

    // Drops Burst so that later tests cannot get a template from this temp folder.
    engine::Resources::Instance().ClearCache();
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
}

}  // namespace
