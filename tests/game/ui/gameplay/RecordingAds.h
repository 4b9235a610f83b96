// A stand-in for the AppLovin MAX adapter: it counts what the game asks to show and keeps the last
// rewarded video's reward action, so a test can grant it or close the video early.
#pragma once

#include <functional>
#include <utility>

#include "game/ads/BaseAds.h"

namespace gameplay_ui_testing {

class RecordingAds : public game::BaseAds {
  public:
    RecordingAds() : BaseAds(game::AdsNetwork::Applovin) {}

    int rewardRequests = 0;
    int interstitialRequests = 0;

    void ShowRewardvideo(game::AdditionAdsType variant, std::function<void()> reward) override {
        ++rewardRequests;
        BaseAds::ShowRewardvideo(variant, std::move(reward));
    }
    void ShowInterstitial(game::AdditionAdsType variant, std::function<void()> onClose) override {
        ++interstitialRequests;
        BaseAds::ShowInterstitial(variant, std::move(onClose));
    }
    bool IsRewardVideoLoaded(game::AdditionAdsType) override { return true; }

    // The video played to its end.
    void GrantReward() {
        std::function<void()> reward = std::exchange(callbackRewardvideoDone, {});
        if (reward) reward();
    }
    // The player closed it before the end: no reward.
    void CloseEarly() { callbackRewardvideoDone = {}; }
};

}  // namespace gameplay_ui_testing
