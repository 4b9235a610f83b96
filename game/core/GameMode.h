// GameMode: which game is being played: the beat stage, the arrow rhythm game or the snake game.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class GameMode : int32_t {
    Basic = 0,
    Audition = 1,
    Snake = 2,
};

}  // namespace game

GAME_ENUM_NAMES(GameMode, Basic, Audition, Snake);
