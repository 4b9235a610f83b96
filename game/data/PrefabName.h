// PrefabName: the object templates the game asks PrefabsMgr for by name (paths in PrefabConfig).
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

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

namespace VondelFramework {

template <>
struct EnumNames<game::PrefabName> {
    static constexpr std::string_view typeName = "PrefabName";
    static constexpr EnumName<game::PrefabName> list[] = {
        {"BaseCube", game::PrefabName::BaseCube},
        {"PointStartDraw", game::PrefabName::PointStartDraw},
        {"PointEndDraw", game::PrefabName::PointEndDraw},
        {"DotLine", game::PrefabName::DotLine},
        {"HeadSnake", game::PrefabName::HeadSnake},
        {"BodySnake", game::PrefabName::BodySnake},
        {"FoodSnake", game::PrefabName::FoodSnake},
    };
};

}  // namespace VondelFramework
