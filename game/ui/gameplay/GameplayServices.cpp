/*
 * Forwards the gameplay screen's ad and navigation requests to the managers held by GameMgr.
 */
#include "game/ui/gameplay/GameplayServices.h"

#include <utility>

#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"
#include "game/scenes/SceneMgr.h"

namespace game {

namespace {

// Looked up at each call and not stored, so a root that appears or goes away later is noticed.
AdsMgr* Ads() {
    return GameMgr::instance ? GameMgr::instance->adsMgr.get() : nullptr;
}

}  // namespace

void GameplayServices::ShowRewardVideo(std::function<void()> reward) {
    if (AdsMgr* ads = Ads())
        ads->ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General, std::move(reward));
}

void GameplayServices::ShowInterstitial() {
    if (AdsMgr* ads = Ads())
        ads->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial, AdditionAdsType::General);
}

void GameplayServices::BackToHome() {
    if (GameMgr::instance && GameMgr::instance->sceneMgr) GameMgr::instance->sceneMgr->BackToHome();
}

}  // namespace game
