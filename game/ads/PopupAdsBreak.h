// PopupAdsBreak: announces an interstitial with a three-second count-down on the general popup
// layer, then asks for it and closes itself. The label "txt_cooldown" reads 3, 2, 1, 0 at
// one-second steps of game time (a paused game holds the count). The interstitial is skipped while
// the medium-rectangle popup is open, and its own minimum interval may still hold it back; the
// popup closes either way.
#pragma once

#include <cstdint>

#include "engine/tween/Tween.h"
#include "game/ui/BaseUI.h"

namespace engine {
class Text;
}

namespace game {

class PopupAdsBreak : public engine::ComponentT<PopupAdsBreak, BaseUI> {
  public:
    engine::Text* txt_cooldown = nullptr;
    engine::Tween tweenCoolDown;
    int32_t timeCoolDown = 0;

    void GetAllComponents() override;
    void OnShown() override;
    void OnHidden() override;

  private:
    void ShowCount();
    void OnCountDownDone();
};

}  // namespace game
