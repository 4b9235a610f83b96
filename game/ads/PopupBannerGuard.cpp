/*
 * Polls the popup state and passes on the answer each frame, true or false, so neither opening nor
 * closing a popup has to notify the banner.
 */
#include "game/ads/PopupBannerGuard.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/ui/PopupMgr.h"
#include "sdk/PlatformServices.h"

namespace game {

bool PopupBannerGuard::IsPopupOpen() const {
    // Without a popup manager the platform dialog is not consulted.
    if (!gameMgr || !gameMgr->popupMgr) return false;
    if (gameMgr->popupMgr->IsModalPopupOpen()) return true;
    return gameMgr->services().platform->dialogShown();
}

void PopupBannerGuard::LateUpdate() {
    if (gameMgr && gameMgr->adsMgr) gameMgr->adsMgr->KeepExpandedBannerOffPopups(IsPopupOpen());
}

}  // namespace game
