// BackgroundType: the stage backgrounds the player can choose.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class BackgroundType : int32_t {
    Cemetery = 0,
    Beach = 1,
    Disco = 2,
    UnderSea = 3,
    Space = 4,
    NightCity = 5,
    Karaoke = 6,
    Desert = 7,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::BackgroundType> {
    static constexpr std::string_view typeName = "BackgroundType";
    static constexpr EnumName<game::BackgroundType> list[] = {
        {"Cemetery", game::BackgroundType::Cemetery},
        {"Beach", game::BackgroundType::Beach},
        {"Disco", game::BackgroundType::Disco},
        {"UnderSea", game::BackgroundType::UnderSea},
        {"Space", game::BackgroundType::Space},
        {"NightCity", game::BackgroundType::NightCity},
        {"Karaoke", game::BackgroundType::Karaoke},
        {"Desert", game::BackgroundType::Desert},
    };
};

}  // namespace VondelFramework
