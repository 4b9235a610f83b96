// Driver commands that change the desktop services' answers while the game runs:
//   {"cmd":"notifications","set":{"permission":"allowed"|"denied"|"deniedDontAskAgain"|"blocked"|"notRequested"|"pending"}}
//   {"cmd":"consent","set":{"required":B,"choice":"consent"|"decline"|"pending","updateError":T,"loadError":T}}
//   {"cmd":"review","set":{"choice":"rated"|"closed"|"pending","requestError":T,"launchError":T,"requestFrames":N}}
// Each answers with the settings now in force. A service that does not exist yet is an error.
#pragma once

#include <functional>

#include "game/services/ServicesView.h"

namespace engine {
class Driver;
}

namespace game {

void AddServicesDriverCommands(engine::Driver& driver, std::function<ServicesView()> view);

}  // namespace game
