// AdditionAdsType: the placement variant of an ad request. The game has one placement per format.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class AdditionAdsType : int32_t {
    General = 0,
};

}  // namespace game

GAME_ENUM_NAMES(AdditionAdsType, General);
