// PrefabName: the object templates the game asks PrefabsMgr for by name (paths in PrefabConfig).
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class PrefabName : int32_t {
    BaseCube = 0,
    PointStartDraw = 1,
    PointEndDraw = 2,
    DotLine = 3,
    HeadSnake = 4,
    BodySnake = 5,
    FoodSnake = 6,
};

}  // namespace game

GAME_ENUM_NAMES(PrefabName, BaseCube, PointStartDraw, PointEndDraw, DotLine, HeadSnake, BodySnake, FoodSnake);
