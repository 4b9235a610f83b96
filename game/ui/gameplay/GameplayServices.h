// The gameplay screen's calls into the ad façade and the scene flow, in one place so the screen
// reads as its rules do. Each goes through GameMgr::instance; without a root (or the manager) the
// call does nothing - and a rewarded video then grants no reward.
#pragma once

#include <functional>

namespace game {

class GameplayServices {
  public:
    // AppLovin MAX, placement General; `reward` runs only when the reward is granted.
    static void ShowRewardVideo(std::function<void()> reward);
    // AppLovin MAX, placement General; the façade decides whether one is due.
    static void ShowInterstitial();
    static void BackToHome();
};

}  // namespace game
