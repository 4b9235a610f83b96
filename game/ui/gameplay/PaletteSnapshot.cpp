/*
 * Turns the gameplay screen's palette into JSON by resolving each beat id to its button and
 * reading the state from that button's object.
 */
#include "game/ui/gameplay/PaletteSnapshot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScreenGeometry.h"
#include "game/core/GameMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMgr.h"
#include "game/ui/gameplay/BeatButton.h"

namespace game {

nlohmann::json PaletteSnapshot(const UIGameplay& screen) {
    nlohmann::json palette = nlohmann::json::array();
    for (const std::string& id : screen.PaletteBeatIds()) {
        const BeatButton* button = screen.ButtonOf(id);
        // An id without a button yields no entry, so the array can be shorter than the id list;
        // match entries by "id", not by index.
        if (!button) continue;
        const engine::GameObject& object = *button->gameObject();
        const auto point = engine::ScreenPointOf(object);
        // When the object has no screen point, "screen" is still written, as JSON null.
        palette.push_back({{"id", id},
                           {"shown", object.activeInHierarchy()},
                           {"off", button->IsOff()},
                           {"ads", button->IsAds()},
                           {"screen", point ? nlohmann::json{point->x, point->y} : nlohmann::json()}});
    }
    return palette;
}

void AddPaletteSnapshot(nlohmann::json& snapshot) {
    GameMgr* root = GameMgr::instance;
    // With a null link on the way to the screen, the snapshot gets no "palette" key at all.
    if (!root || !root->uiMgr || !root->uiMgr->uiGameplay) return;
    snapshot["palette"] = PaletteSnapshot(*root->uiMgr->uiGameplay);
}

}  // namespace game
