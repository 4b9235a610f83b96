// Registers the gameplay screen's components with the template registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterGameplayUIComponents(engine::ComponentRegistry& registry);

}  // namespace game
