// CurrencyType: in-game currencies; kept for the shared vocabulary, nothing stores it.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class CurrencyType : int32_t {
    Gold = 0,
};

}  // namespace game

GAME_ENUM_NAMES(CurrencyType, Gold);
