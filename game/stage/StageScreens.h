// StageScreens: the stage's calls into the gameplay screen (the slot menu), through UIMgr; before
// the screen has been shown once (no live instance) they do nothing.
#pragma once

namespace game {

class StageScreens {
  public:
    static void ShowMenuOption();
    static void HideMenuOption();
};

}  // namespace game
