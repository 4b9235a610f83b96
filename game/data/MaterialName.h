// MaterialName: the materials the game asks MaterialMgr for by name (paths in MaterialConfig).
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class MaterialName : int32_t {
    GrayScale = 0,
};

}  // namespace game

GAME_ENUM_NAMES(MaterialName, GrayScale);
