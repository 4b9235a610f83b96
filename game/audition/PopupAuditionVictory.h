// PopupAuditionVictory: the level is won; the stage keeps playing the finished song (the game clock
// runs). "bt_endless" goes on with the first endless step at once; "bt_continue_listen" ends the
// game and leaves the song playing.
#pragma once

#include "game/audition/AuditionPopup.h"

namespace game {

class PopupAuditionVictory : public engine::ComponentT<PopupAuditionVictory, AuditionPopup> {
  public:
    static constexpr const char* kTemplatePath = "UI/PopupAuditionVictory";

    void SetUIEvents() override;
};

}  // namespace game
