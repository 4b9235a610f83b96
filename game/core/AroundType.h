// AroundType: the eight neighbours of a tile.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class AroundType : int32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Down = 3,
    TopLeft = 4,
    TopRight = 5,
    DownLeft = 6,
    DownRight = 7,
};

}  // namespace game

GAME_ENUM_NAMES(AroundType, Left, Right, Top, Down, TopLeft, TopRight, DownLeft, DownRight);
