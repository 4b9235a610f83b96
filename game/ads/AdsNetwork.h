// AdsNetwork: the two ad networks the game takes ads from. 32-bit values as numbered below.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class AdsNetwork : int32_t {
    Admob = 0,
    Applovin = 1,
};

}  // namespace game

GAME_ENUM_NAMES(AdsNetwork, Admob, Applovin);
