// Registers the stage's and the scene flow's components with the template registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterStageComponents(engine::ComponentRegistry& registry);

}  // namespace game
