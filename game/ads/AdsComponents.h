// The ad popups' component types, for their templates ("UI/PopupAdsBreak", "UI/PopupAdsMedium").
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry);

}  // namespace game
