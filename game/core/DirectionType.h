// DirectionType: the four directions: audition arrows and snake movement.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class DirectionType : int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
};

}  // namespace game

GAME_ENUM_NAMES(DirectionType, Up, Down, Left, Right);
