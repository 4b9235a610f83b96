// MaterialName: the materials the game asks MaterialMgr for by name (paths in MaterialConfig).
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class MaterialName : int32_t {
    GrayScale = 0,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::MaterialName> {
    static constexpr std::string_view typeName = "MaterialName";
    static constexpr EnumName<game::MaterialName> list[] = {
        {"GrayScale", game::MaterialName::GrayScale},
    };
};

}  // namespace VondelFramework
