// Registers the game's component types with the engine's registry, for templates.
#pragma once

namespace game {

void RegisterGameComponents();

}  // namespace game
