// PopupAuditionFailed: the end of a lost Audition game. The game clock and all audio stand still
// while it is shown. "bt_home" goes home; "bt_restart" restarts the game (the screen and the stage
// reset) and asks for an interstitial.
#pragma once

#include "game/audition/AuditionPopup.h"

namespace game {

class PopupAuditionFailed : public engine::ComponentT<PopupAuditionFailed, AuditionPopup> {
  public:
    static constexpr const char* kTemplatePath = "UI/PopupAuditionFailed";

    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace game
