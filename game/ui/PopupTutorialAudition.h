// PopupTutorialAudition: how to play the Audition game, in pictures (press the arrows in the order
// shown, before the time bar runs out; every finished step adds its singer to the song). Shown once
// ever, on the first Audition game. Game time stands still while it is open; "bt_close" closes it.
#pragma once

#include "game/ui/TutorialPopup.h"

namespace game {

class PopupTutorialAudition : public engine::ComponentT<PopupTutorialAudition, TutorialPopup> {};

}  // namespace game
