// Registers the snake's components (board parts and screens) with the engine's registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterSnakeComponents(engine::ComponentRegistry& registry);

}  // namespace game
