// TutorialPopup: what the tutorial popups share: game time stands still while one is open, and its
// "bt_close" button closes it. Derive a tutorial as
// `class PopupTutorial : public engine::ComponentT<PopupTutorial, TutorialPopup>`.
#pragma once

#include "game/ui/BaseUI.h"

namespace game {

class TutorialPopup : public BaseUI {
  public:
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;
    void Close();
};

}  // namespace game
