// The audition screens' calls into analytics, the ad façade, the popups and the game screen, in one
// place so the screens read as their rules do. Each goes through GameMgr::instance; without a root
// (or the manager) the call does nothing - and a rewarded video then grants no reward.
#pragma once

#include <functional>
#include <string>

namespace game {

class UIGameplayAudition;

class AuditionServices {
  public:
    // The level number players and reports see: the selected level's index + 1, as decimal text.
    static std::string LevelNumber();
    // "PlayMiniGame" with ("GameType", "Audition") and (`key`, the level number).
    static void LogLevelEvent(const std::string& key);
    static UIGameplayAudition* Screen();
    // Freezes the game under a popup that ends or interrupts a game: the clock and all audio.
    static void FreezeGame(bool frozen);
};

}  // namespace game
