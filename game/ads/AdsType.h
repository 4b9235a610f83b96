// AdsType: the ad formats the game asks for. 32-bit values as numbered below; the names are also
// the "ad_format" text of AdMob revenue events.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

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

namespace VondelFramework {

template <>
struct EnumNames<game::AdsType> {
    static constexpr std::string_view typeName = "AdsType";
    static constexpr EnumName<game::AdsType> list[] = {
        {"Banner", game::AdsType::Banner},
        {"Interstitial", game::AdsType::Interstitial},
        {"RewardVideo", game::AdsType::RewardVideo},
        {"OpenAd", game::AdsType::OpenAd},
        {"CollapBanner", game::AdsType::CollapBanner},
        {"NativeAds", game::AdsType::NativeAds},
        {"MRecBanner", game::AdsType::MRecBanner},
    };
};

}  // namespace VondelFramework
