// CauseLeaveGame: why the application is about to lose focus; decides whether returning shows an app-open ad.
// 32-bit values as numbered below; content tables may write the name or the number.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

enum class CauseLeaveGame : int32_t {
    None = 0,
    RateGame = 1,
    ShowAds = 2,
};

}  // namespace game

namespace VondelFramework {

template <>
struct EnumNames<game::CauseLeaveGame> {
    static constexpr std::string_view typeName = "CauseLeaveGame";
    static constexpr EnumName<game::CauseLeaveGame> list[] = {
        {"None", game::CauseLeaveGame::None},
        {"RateGame", game::CauseLeaveGame::RateGame},
        {"ShowAds", game::CauseLeaveGame::ShowAds},
    };
};

}  // namespace VondelFramework
