#include "game/ads/PopupBannerGuard.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"
#include "game/services/ServiceDialogs.h"
#include "game/ui/PopupMgr.h"

namespace game {

bool PopupBannerGuard::IsPopupOpen() const {
    if (!gameMgr || !gameMgr->popupMgr) return false;
    if (gameMgr->popupMgr->IsModalPopupOpen()) return true;
    auto* dialogs = gameMgr->gameObject()->GetComponent<ServiceDialogs>();
    auto shown = [](const engine::GameObject* o) { return o && o->activeInHierarchy(); };
    return dialogs && (shown(dialogs->consentPanel()) || shown(dialogs->reviewPanel()));
}

void PopupBannerGuard::LateUpdate() {
    if (gameMgr && gameMgr->adsMgr) gameMgr->adsMgr->KeepExpandedBannerOffPopups(IsPopupOpen());
}

}  // namespace game
