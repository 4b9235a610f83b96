// CauseLeaveGame: why the application is about to lose focus; decides whether returning shows an app-open ad.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class CauseLeaveGame : int32_t {
    None = 0,
    RateGame = 1,
    ShowAds = 2,
};

}  // namespace game

GAME_ENUM_NAMES(CauseLeaveGame, None, RateGame, ShowAds);
