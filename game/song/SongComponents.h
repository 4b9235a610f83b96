// Registers the song features' component types with the template registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterSongComponents(engine::ComponentRegistry& registry);

}  // namespace game
