// PriceType: what unlocks a background: nothing, or a rewarded ad.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class PriceType : int32_t {
    Free = 0,
    RewardAds = 1,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::PriceType> {
    static constexpr std::string_view typeName = "PriceType";
    static constexpr EnumName<game::PriceType> list[] = {
        {"Free", game::PriceType::Free},
        {"RewardAds", game::PriceType::RewardAds},
    };
};

}  // namespace VondelFramework
