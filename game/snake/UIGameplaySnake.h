// UIGameplaySnake: the screen over the snake board. "bt_TapToStart" covers the board until the
// player taps it, which sets the snake going; it shows again at every show and every restart. The
// pad under "pad" ("up", "down", "left", "right") and the arrow keys steer (the first of Down, Up,
// Left, Right pressed in a frame, one per frame); "bt_setting" opens the settings (which freeze the
// game), "bt_home" goes home. "txt_score", when present, shows the running score.
#pragma once

#include <functional>
#include <vector>

#include "game/core/DirectionType.h"
#include "game/ui/BaseUI.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIGameplaySnake : public engine::ComponentT<UIGameplaySnake, BaseUI> {
  public:
    engine::GameObject* bt_TapStart = nullptr;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void RemoveDelegateEvent() override;
    void OnShown() override;
    void Update() override;

    void OnClickTapToStart();
    void OnClickDirection(DirectionType dir);

  private:
    void ShowTapToStart();
    void RefreshScore();

    engine::Text* txtScore_ = nullptr;
    int shownScore_ = -1;
    std::vector<std::function<void()>> removeListeners_;
};

}  // namespace game
