// UIConfig: the table from each UIName to the packaged path of its panel template, and the layer
// the game's callers show it on (PopupSetting is shown on CanvasPopupHome from the home screen and
// on CanvasPopupGameplay from the game screens; its row names the home one).
#pragma once

#include <map>
#include <string>

#include "game/ui/CanvasType.h"
#include "game/ui/UIName.h"

namespace game {

class UIConfig {
  public:
    struct Row {
        std::string path;
        CanvasType layer;
    };

    // Filled once, on first use.
    static const std::map<UIName, Row>& UIPrefabPath();
};

}  // namespace game
