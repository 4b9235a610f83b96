// TutorialType: tutorial kinds; kept for the shared vocabulary, nothing stores it.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class TutorialType : int32_t {
    Classic = 0,
};

}  // namespace game

GAME_ENUM_NAMES(TutorialType, Classic);
