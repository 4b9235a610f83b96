// PopupAuditionEndlessFailed: the end of endless play, with the step reached ("txt_maxStep",
// "Max Step : {0}", 1-based). The stage keeps playing. "bt_restart" restarts the game and asks for
// an interstitial; "bt_continue_listen" ends the game and leaves the song playing.
#pragma once

#include "game/audition/AuditionPopup.h"

namespace engine {
class Text;
}

namespace game {

class PopupAuditionEndlessFailed : public engine::ComponentT<PopupAuditionEndlessFailed, AuditionPopup> {
  public:
    static constexpr const char* kTemplatePath = "UI/PopupAuditionEndlessFailed";

    engine::Text* txt_currentStep = nullptr;

    // `_currentStep` is the 0-based step that failed.
    void SetContentUI(int _currentStep);

    void OnCreated() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
};

}  // namespace game
