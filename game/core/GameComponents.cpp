/*
 * Fills the engine's component registry: each component type is entered under a text name, with
 * text keys bound to those of its members that data may set. The file-local helpers enter the
 * pool, panel, showcase and root types; RegisterGameComponents runs them and then the registration
 * functions of the other game modules. They all write to the one registry returned by
 * ComponentRegistry::Instance(), and GameLauncher::Start makes the call before it loads the first
 * scene's template.
 */
#include "game/core/GameComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/ads/AdsComponents.h"
#include "game/audition/AuditionComponents.h"
#include "game/core/GameMgr.h"
#include "game/core/ShowcaseCounter.h"
#include "game/snake/SnakeComponents.h"
#include "game/song/SongComponents.h"
#include "game/stage/StageComponents.h"
#include "game/ui/AutoDeSpawn.h"
#include "game/ui/AutoDisable.h"
#include "game/ui/HomeUIComponents.h"
#include "game/ui/MyParticle.h"
#include "game/ui/MySpawnParticle.h"
#include "game/ui/ParticleEffect.h"
#include "game/ui/PopupText.h"
#include "game/ui/gameplay/GameplayUIComponents.h"

namespace game {

namespace {

// Keys are plain strings that the compiler does not tie to the members: renaming a member leaves
// its key unchanged, and a mistyped key still compiles.
void RegisterPoolComponents(engine::ComponentRegistry& registry) {
    using namespace VondelFramework;
    registry.Register<ParticleEffect>("ParticleEffect")
        .Field("startLifetime", &ParticleEffect::startLifetime)
        .Field("shapeRadius", &ParticleEffect::shapeRadius)
        .Field("playOnAwake", &ParticleEffect::playOnAwake);
    registry.Register<AutoDisable>("AutoDisable")
        .Field("timeDelay", &AutoDisable::timeDelay)
        .Field("ignoreTimescale", &AutoDisable::ignoreTimescale);
    // The key probalityNoDespawn is spelled like its member; data has to use exactly this spelling
    // to reach the field.
    registry.Register<AutoDeSpawn>("AutoDeSpawn")
        .Field("timeDelay", &AutoDeSpawn::timeDelay)
        .Field("ignoreTimescale", &AutoDeSpawn::ignoreTimescale)
        .Field("probalityNoDespawn", &AutoDeSpawn::probalityNoDespawn);
    registry.Register<MyParticle>("MyParticle")
        .Field("minSpeed", &MyParticle::minSpeed)
        .Field("maxSpeed", &MyParticle::maxSpeed);
    registry.Register<MySpawnParticle>("MySpawnParticle")
        .Field("particlePrefab", &MySpawnParticle::particlePrefab)
        .Field("minEmision", &MySpawnParticle::minEmision)
        .Field("maxEmision", &MySpawnParticle::maxEmision)
        .Field("isLoop", &MySpawnParticle::isLoop);
}

// Panels that templates carry directly (screens with their own classes register alongside).
void RegisterPanelComponents(engine::ComponentRegistry& registry) {
    // Registered by name only: with no Field calls, no member is exposed by key here.
    registry.Register<PopupText>("PopupText");
}

// The application root, on the surviving object of the main scene.
void RegisterRootComponents(engine::ComponentRegistry& registry) {
    // No fields here either, since GameMgr builds its managers in Start rather than taking them
    // from scene data.
    registry.Register<GameMgr>("GameMgr");
}

// The engine showcase scene's demo behaviour.
void RegisterShowcaseComponents(engine::ComponentRegistry& registry) {
    registry.Register<ShowcaseCounter>("ShowcaseCounter")
        .Field("tapButton", &ShowcaseCounter::tapButton)
        .Field("resetButton", &ShowcaseCounter::resetButton)
        .Field("label", &ShowcaseCounter::label)
        .Field("prefix", &ShowcaseCounter::prefix);
}

}  // namespace

// A new component type has to be entered by one of these calls, so that it is known before a
// template naming it is loaded.
void RegisterGameComponents() {
    RegisterPoolComponents(engine::ComponentRegistry::Instance());
    RegisterPanelComponents(engine::ComponentRegistry::Instance());
    RegisterShowcaseComponents(engine::ComponentRegistry::Instance());
    RegisterRootComponents(engine::ComponentRegistry::Instance());
    RegisterStageComponents(engine::ComponentRegistry::Instance());
    RegisterGameplayUIComponents(engine::ComponentRegistry::Instance());
    RegisterHomeUIComponents(engine::ComponentRegistry::Instance());
    RegisterSnakeComponents(engine::ComponentRegistry::Instance());
    RegisterAdsComponents(engine::ComponentRegistry::Instance());
    RegisterAuditionComponents(engine::ComponentRegistry::Instance());
    RegisterSongComponents(engine::ComponentRegistry::Instance());
}

}  // namespace game
