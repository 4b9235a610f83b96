/*
 * Brings the game up on an engine runtime and connects it to a window or to a headless driver.
 * Start registers the components, builds the shared services, offers them to the root and only
 * then loads the scene, whose GameMgr picks the offer up. The Attach methods and RunWindow work on
 * the same runtime, and AttachDriver uses the services that Start built.
 */
#include "game/core/GameLauncher.h"

#include <cstdio>
#include <memory>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessRendering.h"
#include "engine/backend/sdl/RunSdlWindow.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/core/GameSnapshot.h"
#include "game/song/MixCodeOpener.h"
#include "game/stage/StageSnapshot.h"
#include "sdk/PlatformServices.h"
#include "sdk/ads/AdsDriverCommands.h"

namespace game {

GameLauncher::GameLauncher(engine::Runtime& runtime) : runtime_(runtime) {}
GameLauncher::~GameLauncher() {
    // Withdraws the offer, so a root started later cannot pick it up; a root that already took the
    // services keeps its own shared pointer.
    GameMgr::OfferServices({});
}

bool GameLauncher::Start() {
    RegisterGameComponents();
    AddGameSnapshotSections(runtime_);
    AddStageSnapshotSection(runtime_);
    // Headless runs mix in lockstep with the frames; a window plays through the sound card.
    runtime_.InstallAudio(runtime_.options().headless ? nullptr : std::make_unique<engine::SdlAudioDevice>());
    MixCodeOpener::SetLaunchCode(runtime_.options().mixCode);
    // Built before any scene, so the root finds them whichever scene brings it.
    services_ = GameServices::Build(runtime_.config(), runtime_.dataDir(), &runtime_.world(),
                                    !runtime_.options().headless);
    // Captures the runtime rather than the launcher, so the callback depends only on the runtime
    // still being alive.
    services_->quit = [&runtime = runtime_](int exitCode) { runtime.RequestQuit(exitCode); };
    GameMgr::OfferServices(services_);
    const std::string scene = runtime_.options().scene.empty() ? kFirstScene : runtime_.options().scene;
    try {
        // Loading the template first turns a missing scene or faulty content into a printed reason
        // and a false result, before LoadScene is reached.
        if (!engine::Resources::Instance().LoadTemplate(scene)) {
            std::fprintf(stderr, "beatstage: the scene '%s' is missing from the packaged resources\n",
                         scene.c_str());
            return false;
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "beatstage: %s\n", e.what());
        return false;
    }
    runtime_.world().LoadScene(scene);
    runtime_.Frame(0);  // the scene is in place before the first command or window frame
    return true;
}

void GameLauncher::AttachHeadless(engine::HeadlessBackend&) {
    headlessRendering_ = std::make_unique<engine::HeadlessRendering>();
}

void GameLauncher::AttachDriver(engine::Driver& driver) {
    // Takes effect only if AttachHeadless ran earlier, as that creates the object.
    if (headlessRendering_) headlessRendering_->Install(runtime_, &driver);
    sdk::AddAdsDriverCommands(driver, RootAds);  // {"cmd":"ads","network":...,"set":{...}}
    // {"cmd":"notifications"|"consent"|"review","set":{...}}
    services_->platform->AddDriverCommands(driver);
}

int GameLauncher::RunWindow() {
    engine::World& world = runtime_.world();
    // Both callbacks hold this one renderer, which lives as long as either of them does.
    auto scene = std::make_shared<engine::SceneRenderer>();
    return engine::RunSdlWindow(
        runtime_, [scene, &world](engine::DrawList& out, int w, int h) { scene->Render(world, out, w, h); },
        [scene, &world] { return scene->clearColor(world); });
}

}  // namespace game
