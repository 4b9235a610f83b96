// UnlockType: how an item is unlocked; kept for the shared vocabulary, no record stores it.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class UnlockType : int32_t {
    Free = 0,
    RewardAds = 1,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::UnlockType> {
    static constexpr std::string_view typeName = "UnlockType";
    static constexpr EnumName<game::UnlockType> list[] = {
        {"Free", game::UnlockType::Free},
        {"RewardAds", game::UnlockType::RewardAds},
    };
};

}  // namespace VondelFramework
