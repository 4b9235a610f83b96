// CurrencyType: in-game currencies; kept for the shared vocabulary, nothing stores it.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class CurrencyType : int32_t {
    Gold = 0,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::CurrencyType> {
    static constexpr std::string_view typeName = "CurrencyType";
    static constexpr EnumName<game::CurrencyType> list[] = {
        {"Gold", game::CurrencyType::Gold},
    };
};

}  // namespace VondelFramework
