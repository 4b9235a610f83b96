// SoundID: every interface sound and music of the game, the key of AudioConfig's table and of
// AudioMgr's live instances.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/EnumNames.h"

namespace game {

enum class SoundID : int32_t {
    ClickButton = 0,
    BackgroundMusicHome = 1,
    ClickNodeSuccess = 2,
    ClickNodeFail = 3,
};

}  // namespace game

GAME_ENUM_NAMES(SoundID, ClickButton, BackgroundMusicHome, ClickNodeSuccess, ClickNodeFail);
