// Registers the home screen's and the Basic mode popups' components with the engine's registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterHomeUIComponents(engine::ComponentRegistry& registry);

}  // namespace game
