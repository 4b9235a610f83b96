/*
 * Shows a short text through the popup manager, or does nothing when there is none.
 */
#include "game/song/SongToast.h"

#include "game/core/GameMgr.h"
#include "game/ui/PopupMgr.h"

namespace game {

void SongToast(const std::string& text) {
    GameMgr* root = GameMgr::instance;
    if (root && root->popupMgr) root->popupMgr->ShowPopupText(text, CanvasType::CanvasPopupGeneral);
}

}  // namespace game
