// SoundID: every interface sound and music of the game, the key of AudioConfig's table and of
// AudioMgr's live instances.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/services/EnumNames.h"

namespace game {

enum class SoundID : int32_t {
    ClickButton = 0,
    BackgroundMusicHome = 1,
    ClickNodeSuccess = 2,
    ClickNodeFail = 3,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::SoundID> {
    static constexpr std::string_view typeName = "SoundID";
    static constexpr EnumName<game::SoundID> list[] = {
        {"ClickButton", game::SoundID::ClickButton},
        {"BackgroundMusicHome", game::SoundID::BackgroundMusicHome},
        {"ClickNodeSuccess", game::SoundID::ClickNodeSuccess},
        {"ClickNodeFail", game::SoundID::ClickNodeFail},
    };
};

}  // namespace VondelFramework
