// The song features' short messages to the player, on the layer above every popup.
#pragma once

#include <string>

namespace game {

void SongToast(const std::string& text);

}  // namespace game
