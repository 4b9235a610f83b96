// BeatMode: the beat themes (modes): each beat, singer set, audition level and loop tempo belongs to one.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class BeatMode : int32_t {
    Gym = 0,
    Wedding = 1,
    Ghost = 2,
    SquidGame = 3,
    Old = 4,
    Office = 5,
    Baby = 6,
    Children = 7,
    Student = 8,
    RatDance = 9,
};

}  // namespace game

GAME_ENUM_NAMES(BeatMode, Gym, Wedding, Ghost, SquidGame, Old, Office, Baby, Children, Student, RatDance);
