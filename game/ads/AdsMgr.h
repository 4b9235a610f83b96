// AdsMgr: the one entry point through which the game asks for ads. Every call names a network, a
// format and a placement; the facade routes it to that network's adapter after the remote ads-off
// gate (RemoteConfigMgr::IsOffAfsByRemote). While ads are off, rewarded videos and the collapsible
// banner are still shown (the player asked for the first; the second is requested elsewhere under
// its own switches); every other show is dropped and every readiness query answers false.
//
// It also owns the two rules that span both networks: the collapsible-banner rule
// (RequestCollapAndShowBannerMax) and the periodic native-ad refresh into PopupMgr::goNativeHeader.
// Built by the root; lives for the whole run. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/tween/Tween.h"
#include "game/ads/AdditionAdsType.h"
#include "game/ads/AdsNetwork.h"
#include "game/ads/AdsType.h"
#include "game/ads/BaseAds.h"
#include "game/remoteconfig/FirebaseRemoteKey.h"

namespace engine {
class GameObject;
}

namespace sdk {
class SimulatedAds;
}

namespace game {

class GameMgr;

class AdsMgr {
  public:
    // The platform's two networks, with the unit ids of the running configuration (AdsConfig is
    // filled here: a malformed "ads" section throws engine::ContentError).
    explicit AdsMgr(GameMgr* gameMgr);
    // Given adapters (either may be null: that network then keeps the base behaviour).
    AdsMgr(GameMgr* gameMgr, std::unique_ptr<BaseAds> admob, std::unique_ptr<BaseAds> applovin);
    ~AdsMgr();
    AdsMgr(const AdsMgr&) = delete;
    AdsMgr& operator=(const AdsMgr&) = delete;

    GameMgr* gameMgr;
    std::map<AdsNetwork, std::unique_ptr<BaseAds>> dictAdsNetwork;
    engine::Tween tweenAutoRefreshNative;

    void InitAds(AdsNetwork adsNetwork);
    void RequestAds(AdsNetwork adsNetwork, AdsType adsType,
                    AdditionAdsType additionAdsType = AdditionAdsType::General);
    // `callbackReward`: the reward action of a rewarded video, or the close action of an interstitial.
    void ShowAds(AdsNetwork adsNetwork, AdsType adsType,
                 AdditionAdsType additionAdsType = AdditionAdsType::General,
                 std::function<void()> callbackReward = {});
    void HideBanner(AdsNetwork adsNetwork, AdditionAdsType additionAdsType, bool isCollapsible);
    void HideMREc(AdsNetwork adsNetwork, AdditionAdsType additionAdsType);
    bool CheckAdsLoaded(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType additionAdsType);
    bool IsAdsCanShow(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType additionAdsType);
    float GetHeightBanner(AdsNetwork adsNetwork, AdditionAdsType additionAdsType, bool isCollap);
    float GetWidthBanner(AdsNetwork adsNetwork, AdditionAdsType additionAdsType, bool isCollap);
    void ReloadBanner(AdsNetwork, AdditionAdsType) {}

    // Requests a fresh AdMob collapsible banner and shows the MAX banner, at most once per
    // CollapsibleDelay seconds of game time (strictly more must have passed).
    void RequestCollapAndShowBannerMax();
    // One native ad into `panelAds` (activated when it arrives).
    void RequestNativeAds(engine::GameObject* panelAds);
    // A native ad into the popup manager's holder 0.5 s from now, then every TimeRefreshNativeAds
    // seconds of game time; calling again restarts it with the current period.
    void AutoRefreshNativeAds();
    void RemoveNativeAds();

    // Keeps an expanded collapsible banner off the game's open popups (Admob adapter); every frame.
    void KeepExpandedBannerOffPopups(bool popupOpen);
    // Whether a full-screen ad (interstitial, rewarded video, app-open) has the screen now.
    bool IsFullScreenAdShowing() const;

    // The adapter of a network; null when it has none.
    BaseAds* Adapter(AdsNetwork adsNetwork) const;

  private:
    bool IsOffAds() const;
    bool RemoteSwitch(FirebaseRemoteKey key) const;
    void RequestNativeIntoHeader();

    // The networks behind the platform adapters; they outlive the adapters.
    std::shared_ptr<sdk::SimulatedAds> platformAds_;
};

}  // namespace game
