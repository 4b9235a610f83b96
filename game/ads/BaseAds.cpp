/*
 * Supplies the fallback banner height: a 2000-pixel-high screen gives 120.
 */
#include "game/ads/BaseAds.h"

#include "engine/platform/Screen.h"

namespace game {

float BaseAds::GetHeightBanner(AdditionAdsType, bool) {
    return 0.06f * static_cast<float>(engine::Screen::height());
}

}  // namespace game
