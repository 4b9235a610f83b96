// ComboType: the combo grades shown during an audition.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class ComboType : int32_t {
    Amazing = 0,
    Cool = 1,
    Great = 2,
    Perfect = 3,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::ComboType> {
    static constexpr std::string_view typeName = "ComboType";
    static constexpr EnumName<game::ComboType> list[] = {
        {"Amazing", game::ComboType::Amazing},
        {"Cool", game::ComboType::Cool},
        {"Great", game::ComboType::Great},
        {"Perfect", game::ComboType::Perfect},
    };
};

}  // namespace VondelFramework
