// DirectionType: the four directions: audition arrows and snake movement.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class DirectionType : int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::DirectionType> {
    static constexpr std::string_view typeName = "DirectionType";
    static constexpr EnumName<game::DirectionType> list[] = {
        {"Up", game::DirectionType::Up},
        {"Down", game::DirectionType::Down},
        {"Left", game::DirectionType::Left},
        {"Right", game::DirectionType::Right},
    };
};

}  // namespace VondelFramework
