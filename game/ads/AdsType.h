// AdsType: the ad formats the game asks for. 32-bit values as numbered below; the names are also
// the "ad_format" text of AdMob revenue events.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class AdsType : int32_t {
    Banner = 0,
    Interstitial = 1,
    RewardVideo = 2,
    OpenAd = 3,
    CollapBanner = 4,
    NativeAds = 5,
    MRecBanner = 6,
};

}  // namespace game

GAME_ENUM_NAMES(AdsType, Banner, Interstitial, RewardVideo, OpenAd, CollapBanner, NativeAds, MRecBanner);
