/*
 * Fills in the ad arguments the stage doesn't choose: both shows go to Applovin, while the loaded
 * check takes network and type from its caller, and these three calls use the General addition
 * type.
 */
#include "game/stage/StageAds.h"

#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"

namespace game {

namespace {

// Fetched on every call instead of stored, because the root or its façade may be absent; null
// covers both cases.
AdsMgr* Facade() {
    return GameMgr::instance ? GameMgr::instance->adsMgr.get() : nullptr;
}

}  // namespace

void StageAds::ShowInterstitial() {
    if (AdsMgr* ads = Facade())
        ads->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial, AdditionAdsType::General);
}

void StageAds::ShowRewardVideo(std::function<void()> reward) {
    // Without a façade the reward is dropped unrun, so callers can't rely on it being called.
    if (AdsMgr* ads = Facade())
        ads->ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General, std::move(reward));
}

bool StageAds::CheckAdsLoaded(AdsNetwork network, AdsType type) {
    AdsMgr* ads = Facade();
    return ads && ads->CheckAdsLoaded(network, type, AdditionAdsType::General);
}

void StageAds::RequestCollapAndShowBannerMax() {
    if (AdsMgr* ads = Facade()) ads->RequestCollapAndShowBannerMax();
}

}  // namespace game
