// PrefKeyDeclare: the keys of the preferences store, one enumerator per persistent setting. The text
// key each one is stored under, and its default, are in PrefConfig.
#pragma once

#include <cstdint>

#include "game/core/EnumNames.h"

namespace game {

enum class PrefKeyDeclare : int32_t {
    FirstPlay,
    DailyRefresh,
    Sound,
    Music,
    Vibrate,
    FirstEnterGameplay,
    IsClickChangeBg,
    IsShowTutorialAudition,
    RateGame,
    BestScoreLevelSnake,
    FirstPlaySnake,
    MusicVolume,
    SoundVolume,
};

}  // namespace game

GAME_ENUM_NAMES(PrefKeyDeclare, FirstPlay, DailyRefresh, Sound, Music, Vibrate, FirstEnterGameplay,
                IsClickChangeBg, IsShowTutorialAudition, RateGame, BestScoreLevelSnake, FirstPlaySnake,
                MusicVolume, SoundVolume);
