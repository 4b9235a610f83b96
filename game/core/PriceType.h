// PriceType: what unlocks a background: nothing, or a rewarded ad.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class PriceType : int32_t {
    Free = 0,
    RewardAds = 1,
};

}  // namespace game

GAME_ENUM_NAMES(PriceType, Free, RewardAds);
