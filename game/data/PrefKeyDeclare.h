// PrefKeyDeclare: the keys of the preferences store, one enumerator per persistent setting. The text
// key each one is stored under, and its default, are in PrefConfig.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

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

namespace VondelFramework {

template <>
struct EnumNames<game::PrefKeyDeclare> {
    static constexpr std::string_view typeName = "PrefKeyDeclare";
    static constexpr EnumName<game::PrefKeyDeclare> list[] = {
        {"FirstPlay", game::PrefKeyDeclare::FirstPlay},
        {"DailyRefresh", game::PrefKeyDeclare::DailyRefresh},
        {"Sound", game::PrefKeyDeclare::Sound},
        {"Music", game::PrefKeyDeclare::Music},
        {"Vibrate", game::PrefKeyDeclare::Vibrate},
        {"FirstEnterGameplay", game::PrefKeyDeclare::FirstEnterGameplay},
        {"IsClickChangeBg", game::PrefKeyDeclare::IsClickChangeBg},
        {"IsShowTutorialAudition", game::PrefKeyDeclare::IsShowTutorialAudition},
        {"RateGame", game::PrefKeyDeclare::RateGame},
        {"BestScoreLevelSnake", game::PrefKeyDeclare::BestScoreLevelSnake},
        {"FirstPlaySnake", game::PrefKeyDeclare::FirstPlaySnake},
        {"MusicVolume", game::PrefKeyDeclare::MusicVolume},
        {"SoundVolume", game::PrefKeyDeclare::SoundVolume},
    };
};

}  // namespace VondelFramework
