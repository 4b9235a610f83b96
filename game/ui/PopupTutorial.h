// PopupTutorial: how to play the Basic game, in pictures (drag a beat onto a singer, swipe a singer
// down to take its beat away, tap a singer for its menu). Shown once ever, on the first Basic game.
// Game time stands still while it is open; "bt_close" closes it.
#pragma once

#include "game/ui/TutorialPopup.h"

namespace game {

class PopupTutorial : public engine::ComponentT<PopupTutorial, TutorialPopup> {};

}  // namespace game
