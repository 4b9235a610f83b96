// UIInfo: PopupMgr's record of one panel - its template path and the template once loaded. The
// template is held weakly: if the resource cache is emptied it reads as not loaded and is loaded
// again, rather than dangling.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

struct UIInfo {
    engine::WeakRef<const engine::GameObject> uiPrefab;
    std::string uiResoucePath;
};

}  // namespace game
