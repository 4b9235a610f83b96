#include "game/core/GameLauncher.h"

#include <cstdio>

#include "engine/backend/Runtime.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/GameComponents.h"

namespace game {

bool GameLauncher::Start() {
    RegisterGameComponents();
    try {
        if (!engine::Resources::Instance().LoadTemplate(kFirstScene)) {
            std::fprintf(stderr, "beatstage: the scene '%s' is missing from the packaged resources\n", kFirstScene);
            return false;
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "beatstage: %s\n", e.what());
        return false;
    }
    runtime_.world().LoadScene(kFirstScene);
    runtime_.Frame(0);  // the scene is in place before the first command or window frame
    return true;
}

void GameLauncher::AttachHeadless(engine::HeadlessBackend&) {}

void GameLauncher::AttachDriver(engine::Driver&) {}

int GameLauncher::RunWindow() {
    engine::log::Error("GAME: the window back end is not available in this build; run with --headless");
    return 1;
}

}  // namespace game
