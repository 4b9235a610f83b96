// Difficultly: the difficulty of an audition level (the spelling is the game's own).
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class Difficultly : int32_t {
    Easy = 0,
    Medium = 1,
    Hard = 2,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::Difficultly> {
    static constexpr std::string_view typeName = "Difficultly";
    static constexpr EnumName<game::Difficultly> list[] = {
        {"Easy", game::Difficultly::Easy},
        {"Medium", game::Difficultly::Medium},
        {"Hard", game::Difficultly::Hard},
    };
};

}  // namespace VondelFramework
