// Difficultly: the difficulty of an audition level (the spelling is the game's own).
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class Difficultly : int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};

}  // namespace game

GAME_ENUM_NAMES(Difficultly, Easy, Medium, Hard);
