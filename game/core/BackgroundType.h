// BackgroundType: the stage backgrounds the player can choose.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class BackgroundType : int32_t {
    Cemetery = 0,
    Beach = 1,
    Disco = 2,
    UnderSea = 3,
    Space = 4,
    NightCity = 5,
    Karaoke = 6,
    Desert = 7,
};

}  // namespace game

GAME_ENUM_NAMES(BackgroundType, Cemetery, Beach, Disco, UnderSea, Space, NightCity, Karaoke, Desert);
