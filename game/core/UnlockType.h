// UnlockType: how an item is unlocked; kept for the shared vocabulary, no record stores it.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class UnlockType : int32_t {
    Free = 0,
    RewardAds = 1,
};

}  // namespace game

GAME_ENUM_NAMES(UnlockType, Free, RewardAds);
