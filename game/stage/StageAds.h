// StageAds: the few calls the stage and the scene flow make into the ad façade, gathered in one
// place so they read as the rules say (interstitial "when due", rewarded video with a reward
// callback, the medium rectangle check, the collapsible banner). Each forwards to
// GameMgr::instance->adsMgr; without a root or façade a call does nothing and answers "not loaded".
#pragma once

#include <functional>

#include "game/ads/AdditionAdsType.h"
#include "game/ads/AdsNetwork.h"
#include "game/ads/AdsType.h"

namespace game {

class StageAds {
  public:
    // The façade decides whether an interstitial is due.
    static void ShowInterstitial();
    // `reward` runs only when the reward is granted.
    static void ShowRewardVideo(std::function<void()> reward);
    static bool CheckAdsLoaded(AdsNetwork network, AdsType type);
    static void RequestCollapAndShowBannerMax();
};

}  // namespace game
