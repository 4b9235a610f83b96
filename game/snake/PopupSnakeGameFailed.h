// PopupSnakeGameFailed: the end of a snake game. While it shows, game time stands still and all
// audio is paused. It stores the score as the map's best when it beats it (the best only grows) and
// shows "BEST: {0}" and "SCORE: {0}". Its caption "txt_title" reads "GAME OVER" after a crash and
// "YOU FILLED THE BOARD!" when the snake has covered every ground cell. "bt_restart" plays the same
// map again (and offers an interstitial), "bt_home" goes home.
#pragma once

#include "game/ui/BaseUI.h"

namespace engine {
class Text;
}

namespace game {

class PopupSnakeGameFailed : public engine::ComponentT<PopupSnakeGameFailed, BaseUI> {
  public:
    static constexpr const char* kLostTitle = "GAME OVER";
    static constexpr const char* kWonTitle = "YOU FILLED THE BOARD!";

    engine::Text* txt_bestScore = nullptr;
    engine::Text* txt_score = nullptr;
    engine::Text* txt_title = nullptr;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

    void OnClickRestart();
    void OnClickHome();
};

}  // namespace game
