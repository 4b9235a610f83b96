// UIName: every screen and popup of the game. The values 5 and 11 are not used by any panel.
#pragma once

#include <cstdint>

#include "game/services/EnumNames.h"

namespace game {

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

namespace VondelFramework {

template <>
struct EnumNames<game::UIName> {
    static constexpr std::string_view typeName = "UIName";
    static constexpr EnumName<game::UIName> list[] = {
        {"UIHome", game::UIName::UIHome},
        {"UIGameplay", game::UIName::UIGameplay},
        {"PopupSetting", game::UIName::PopupSetting},
        {"PopupTutorial", game::UIName::PopupTutorial},
        {"PopupAdsBreak", game::UIName::PopupAdsBreak},
        {"UIGameplayAudition", game::UIName::UIGameplayAudition},
        {"PopupAuditionRevive", game::UIName::PopupAuditionRevive},
        {"PopupAuditionFailed", game::UIName::PopupAuditionFailed},
        {"PopupAuditionVictory", game::UIName::PopupAuditionVictory},
        {"PopupAuditionEndlessFailed", game::UIName::PopupAuditionEndlessFailed},
        {"PopupChooseLevelAudition", game::UIName::PopupChooseLevelAudition},
        {"PopupChooseBackground", game::UIName::PopupChooseBackground},
        {"PopupTutorialAudition", game::UIName::PopupTutorialAudition},
        {"PopupAdsMedium", game::UIName::PopupAdsMedium},
        {"PopupChooseLevelSnake", game::UIName::PopupChooseLevelSnake},
        {"UIGameplaySnake", game::UIName::UIGameplaySnake},
        {"PopupSnakeGameFailed", game::UIName::PopupSnakeGameFailed},
        {"PopupSong", game::UIName::PopupSong},
        {"PopupMySongs", game::UIName::PopupMySongs},
    };
};

}  // namespace VondelFramework
