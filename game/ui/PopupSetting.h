// PopupSetting: the music and sound switches, a close button and a way back home. While it is
// open game time stands still and every filled singer slot is paused; hiding it (by its buttons or
// with its layer) puts time back to normal speed and resumes the slots.
//
// "bt_music" and "bt_sound" flip the stored preferences (which also set the mixer levels); each
// shows its child "off" exactly while its channel is off. "bt_home" leaves the game for the home
// screen; it is hidden when the popup is opened over the home screen itself, where going "home"
// would stack a second home screen.
#pragma once

#include "game/ui/BaseUI.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class VolumeSlider;

class PopupSetting : public engine::ComponentT<PopupSetting, BaseUI> {
  public:
    // Room left under the lowest shown button of the sheet "content".
    static constexpr float kSheetFootMargin = 110;

    engine::Button* bt_sound = nullptr;
    engine::Button* bt_music = nullptr;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void OnShown() override;
    void OnHidden() override;

    void OnClickMusic();
    void OnClickSound();
    void OnClickHome();
    void Close();

  private:
    void RefreshSwitches();
    // Ends the sheet under its lowest shown top-anchored button, so hiding "bt_home" leaves no
    // empty foot.
    void FitSheetToButtons();
    // True while the home screen is showing: no game is running behind this popup.
    static bool IsOverHomeScreen();

    engine::GameObject* goHome_ = nullptr;
    VolumeSlider* sliderMusic_ = nullptr;  // the volume sliders, when the template has them
    VolumeSlider* sliderSound_ = nullptr;
    engine::Transform* trSheet_ = nullptr;
};

}  // namespace game
