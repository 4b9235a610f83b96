#include "game/core/GameComponents.h"

namespace game {

void RegisterGameComponents() {}

}  // namespace game
