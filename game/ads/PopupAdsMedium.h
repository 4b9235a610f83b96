// PopupAdsMedium: frames the MAX medium rectangle, which the network draws centred on the screen,
// in a panel fitted to it, and offers the close button "bt_close" only after a three-second
// count-down in "txt_cooldown". Closing hides the rectangle. With no rectangle loaded (or ads off
// remotely) the popup closes itself at once.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseUI.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class PopupAdsMedium : public engine::ComponentT<PopupAdsMedium, BaseUI> {
  public:
    engine::Image* imgPanel = nullptr;
    engine::Text* txt_coolDown = nullptr;
    engine::Button* bt_close = nullptr;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

    void AlignPanelSizeWithBanner();

    // The panel's anchored position and size around the rectangle, for a popup rect of `popupSize`
    // canvas units on a screen of `screen` pixels whose safe area is `safeHeight` pixels high.
    struct PanelFit {
        engine::Vec2 anchoredPosition;
        engine::Vec2 size;
    };
    static PanelFit FitPanel(engine::Vec2 popupSize, engine::Vec2 screen, float safeHeight, float dpi);

  private:
    void Close();
    void FitPanelToBanner();
    void StartCloseCountDown();
    void ShowCount();

    engine::Tween tweenCoolDown_;
    int32_t timeCoolDown_ = 0;
};

}  // namespace game
