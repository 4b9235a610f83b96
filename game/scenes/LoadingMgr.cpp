/*
 * Runs the loading screen: Start settles the target name and calls the entry hook, then a
 * coroutine waits, starts the load and checks it once a frame until it is done or has failed.
 */
#include "game/scenes/LoadingMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Scenes are packaged under "Scenes/"; the name alone is what callers set.
std::string ScenePath(const std::string& name) {
    // Searching back from position 0 tests only the start: "Home" becomes "Scenes/Home", and a
    // path with the prefix is kept.
    return name.rfind("Scenes/", 0) == 0 ? name : "Scenes/" + name;
}

}  // namespace

void LoadingMgr::Start() {
    if (targetSceneName.empty()) targetSceneName = "Home";
    if (actionInScene) actionInScene();
    StartCoroutine(ieLoadScene());
}

void LoadingMgr::OnDisable() {
    if (actionOutScene) actionOutScene();
}

engine::Routine LoadingMgr::ieLoadScene() {
    co_await engine::WaitForSeconds{timeFakeLoading};
    engine::log::Info("GAME: loading scene " + targetSceneName);
    std::shared_ptr<engine::World::SceneLoad> load = world()->LoadSceneAsync(ScenePath(targetSceneName));
    while (load && !load->isDone && !load->failed) co_await engine::NextFrame{};
    if (load && load->failed)
        engine::log::Error("GAME: the scene " + targetSceneName + " could not be loaded");
}

}  // namespace game
