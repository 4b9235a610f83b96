// UIName: every screen and popup of the game. The values 5 and 11 are not used by any panel.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

// The numbers are explicit and have gaps, the widest from 19 to 29, so inserting an entry does not
// shift the others. A new panel takes a free number and also needs its name in the list below.
enum class UIName : int32_t {
    UIHome = 0,
    UIGameplay = 1,
    PopupSetting = 2,
    PopupTutorial = 3,
    PopupAdsBreak = 4,
    UIGameplayAudition = 6,
    PopupAuditionRevive = 7,
    PopupAuditionFailed = 8,
    PopupAuditionVictory = 9,
    PopupAuditionEndlessFailed = 10,
    PopupChooseLevelAudition = 12,
    PopupChooseBackground = 13,
    PopupTutorialAudition = 14,
    PopupAdsMedium = 15,
    PopupChooseLevelSnake = 16,
    UIGameplaySnake = 17,
    PopupSnakeGameFailed = 18,
    PopupSong = 30,
    PopupMySongs = 31,
};

}  // namespace game

// Kept by hand in step with the enum: each of the 19 enumerators appears once, in the same order.
GAME_ENUM_NAMES(UIName, UIHome, UIGameplay, PopupSetting, PopupTutorial, PopupAdsBreak, UIGameplayAudition,
                PopupAuditionRevive, PopupAuditionFailed, PopupAuditionVictory, PopupAuditionEndlessFailed,
                PopupChooseLevelAudition, PopupChooseBackground, PopupTutorialAudition, PopupAdsMedium,
                PopupChooseLevelSnake, UIGameplaySnake, PopupSnakeGameFailed, PopupSong, PopupMySongs);
