// PopupBannerGuard: each frame, tells the ad facade whether a popup of the game is open - a panel
// on a popup layer, or the consent or review form - so that an expanded collapsible banner never
// lies over a popup's buttons. A component on the root's object; main thread only.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameMgr;

class PopupBannerGuard : public engine::ComponentT<PopupBannerGuard> {
  public:
    GameMgr* gameMgr = nullptr;

    void LateUpdate() override;
    bool IsPopupOpen() const;
};

}  // namespace game
