// The packaged content as the game sees it: every component type known (templates name them),
// generated art first, then the authored assets, nothing cached from an earlier test.
#pragma once

#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "game/core/GameComponents.h"

namespace game::content {

inline void UsePackagedContent() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::Resources::Instance().ClearCache();
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
}

}  // namespace game::content
