/*
 * Looks up the gameplay screen anew for each call, so no pointer to it is kept between calls.
 */
#include "game/stage/StageScreens.h"

#include "game/core/GameMgr.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMgr.h"

namespace game {

namespace {

// Null when the root, its UIMgr or the screen is absent.
UIGameplay* Screen() {
    GameMgr* root = GameMgr::instance;
    return root && root->uiMgr ? root->uiMgr->uiGameplay : nullptr;
}

}  // namespace

void StageScreens::ShowMenuOption() {
    if (UIGameplay* screen = Screen()) screen->ShowMenuOption();
}

void StageScreens::HideMenuOption() {
    if (UIGameplay* screen = Screen()) screen->HideMenuOption();
}

}  // namespace game
