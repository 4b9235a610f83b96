/*
 * Gives each preference its stored key text and typed default, which PrefsMgr looks up on each
 * read and write.
 */
#include "game/data/PrefConfig.h"

namespace game {

const std::map<PrefKeyDeclare, PrefRow>& PrefConfig::KeyPrefs() {
    // The literal's type fixes the setting's kind: int32_t{0} makes an integer and 1.0f a float,
    // and PrefsMgr throws when asked for another. RateGame is stored as "rated", so key text is
    // independent of the enumerator; changing a text leaves values saved under the old one unread.
    static const std::map<PrefKeyDeclare, PrefRow> table = {
        {PrefKeyDeclare::FirstPlay, {"FirstPlay", true}},
        {PrefKeyDeclare::DailyRefresh, {"DailyRefresh", LocalDateTimeMin()}},
        {PrefKeyDeclare::Sound, {"Sound", true}},
        {PrefKeyDeclare::Music, {"Music", true}},
        {PrefKeyDeclare::Vibrate, {"Vibrate", true}},
        {PrefKeyDeclare::FirstEnterGameplay, {"FirstEnterGameplay", true}},
        {PrefKeyDeclare::IsClickChangeBg, {"IsClickChangeBg", false}},
        {PrefKeyDeclare::IsShowTutorialAudition, {"IsShowTutorialAudition", false}},
        {PrefKeyDeclare::RateGame, {"rated", false}},
        {PrefKeyDeclare::BestScoreLevelSnake, {"BestScoreLevelSnake_{0}", int32_t{0}}},
        {PrefKeyDeclare::FirstPlaySnake, {"FirstPlaySnake", true}},
        {PrefKeyDeclare::MusicVolume, {"MusicVolume", 1.0f}},
        {PrefKeyDeclare::SoundVolume, {"SoundVolume", 1.0f}},
    };
    return table;
}

}  // namespace game
