// ComboType: the combo grades shown during an audition.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class ComboType : int32_t {
    Amazing = 0,
    Cool = 1,
    Great = 2,
    Perfect = 3,
};

}  // namespace game

GAME_ENUM_NAMES(ComboType, Amazing, Cool, Great, Perfect);
