// TutorialType: tutorial kinds; kept for the shared vocabulary, nothing stores it.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class TutorialType : int32_t {
    Classic = 0,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::TutorialType> {
    static constexpr std::string_view typeName = "TutorialType";
    static constexpr EnumName<game::TutorialType> list[] = {
        {"Classic", game::TutorialType::Classic},
    };
};

}  // namespace VondelFramework
