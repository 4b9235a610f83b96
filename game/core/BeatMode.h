// BeatMode: the beat themes (modes): each beat, singer set, audition level and loop tempo belongs to one.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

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

namespace VondelFramework {

template <>
struct EnumNames<game::BeatMode> {
    static constexpr std::string_view typeName = "BeatMode";
    static constexpr EnumName<game::BeatMode> list[] = {
        {"Gym", game::BeatMode::Gym},
        {"Wedding", game::BeatMode::Wedding},
        {"Ghost", game::BeatMode::Ghost},
        {"SquidGame", game::BeatMode::SquidGame},
        {"Old", game::BeatMode::Old},
        {"Office", game::BeatMode::Office},
        {"Baby", game::BeatMode::Baby},
        {"Children", game::BeatMode::Children},
        {"Student", game::BeatMode::Student},
        {"RatDance", game::BeatMode::RatDance},
    };
};

}  // namespace VondelFramework
