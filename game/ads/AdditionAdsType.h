// AdditionAdsType: the placement variant of an ad request. The game has one placement per format.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class AdditionAdsType : int32_t {
    General = 0,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::AdditionAdsType> {
    static constexpr std::string_view typeName = "AdditionAdsType";
    static constexpr EnumName<game::AdditionAdsType> list[] = {
        {"General", game::AdditionAdsType::General},
    };
};

}  // namespace VondelFramework
