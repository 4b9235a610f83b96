// The game's ad clocks and leave cause are statics: a test that runs ads puts them back so that the
// next test's first ad is not held back by this one's.
#pragma once

#include <limits>

#include "game/core/CauseLeaveGame.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"

namespace game_test {

inline void ResetAdClocks() {
    const float never = std::numeric_limits<float>::lowest();
    game::TimeMgr::lastTimeShowInter = game::TimeMgr::lastTimeShowReward =
        game::TimeMgr::lastTimeShowCollapsible = never;
    game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::None;
}

}  // namespace game_test
