// Registers the Audition screens' components by the names the templates use.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterAuditionComponents(engine::ComponentRegistry& registry);

}  // namespace game
