// AdsNetwork: the two ad networks the game takes ads from. 32-bit values as numbered below.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class AdsNetwork : int32_t {
    Admob = 0,
    Applovin = 1,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::AdsNetwork> {
    static constexpr std::string_view typeName = "AdsNetwork";
    static constexpr EnumName<game::AdsNetwork> list[] = {
        {"Admob", game::AdsNetwork::Admob},
        {"Applovin", game::AdsNetwork::Applovin},
    };
};

}  // namespace VondelFramework
