// AroundType: the eight neighbours of a tile.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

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

namespace VondelFramework {

template <>
struct EnumNames<game::AroundType> {
    static constexpr std::string_view typeName = "AroundType";
    static constexpr EnumName<game::AroundType> list[] = {
        {"Left", game::AroundType::Left},
        {"Right", game::AroundType::Right},
        {"Top", game::AroundType::Top},
        {"Down", game::AroundType::Down},
        {"TopLeft", game::AroundType::TopLeft},
        {"TopRight", game::AroundType::TopRight},
        {"DownLeft", game::AroundType::DownLeft},
        {"DownRight", game::AroundType::DownRight},
    };
};

}  // namespace VondelFramework
