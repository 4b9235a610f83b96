/*
 * Ties the names "PopupAdsBreak" and "PopupAdsMedium" to their component classes in the registry
 * the caller passes in.
 */
#include "game/ads/AdsComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/ads/PopupAdsBreak.h"
#include "game/ads/PopupAdsMedium.h"

namespace game {

void RegisterAdsComponents(engine::ComponentRegistry& registry) {
    registry.Register<PopupAdsBreak>("PopupAdsBreak");
    registry.Register<PopupAdsMedium>("PopupAdsMedium");
}

}  // namespace game
