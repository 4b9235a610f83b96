// Applovin: the adapter for the AppLovin MAX SDK. It serves the bottom banner, the medium
// rectangle, interstitials, rewarded videos and app-open ads: it starts the SDK, creates the banner
// and the rectangle once the SDK is ready, keeps one interstitial, one rewarded video and one
// app-open ad loading at all times, retries failed interstitial and rewarded loads after
// 2, 4, 8, 16, 32 and then 64 s of game time, holds interstitials to the remote InterDelay
// interval, and reports the revenue of every impression.
//
// Every SDK event names its unit; each handler ignores events of units other than its own. The
// SDK delivers them on the main thread. Before a full-screen ad shows, the cause of leaving the
// game is set to ShowAds (so the return from it asks for no app-open ad) and the game is paused
// under it (FullScreenAdPause) until it closes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdsType.h"
#include "game/ads/BaseAds.h"
#include "game/ads/FullScreenAdPause.h"
#include "game/remoteconfig/FirebaseRemoteKey.h"

namespace sdk {
class MaxSdk;
struct AdImpression;
struct AdError;
}  // namespace sdk

namespace game {

class GameMgr;

class Applovin : public BaseAds {
  public:
    static constexpr const char* kVideoNotAvailable = "Video Not Available!";

    // `sdk` must outlive the adapter.
    Applovin(GameMgr* gameMgr, sdk::MaxSdk& sdk);
    ~Applovin() override;

    bool isBannerRequested = false;
    bool isMRecLoaded = false;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;

    void Init() override;
    void RequestBanner(AdditionAdsType) override {}
    void RequestInterstitial(AdditionAdsType variant) override;
    void RequestRewardvideo(AdditionAdsType variant) override;
    void ShowBanner(AdditionAdsType variant) override;
    void HideBanner(AdditionAdsType variant) override;
    void ShowMRecBanner(AdditionAdsType variant) override;
    void HideMRecBanner(AdditionAdsType variant) override;
    void ShowInterstitial(AdditionAdsType variant, std::function<void()> callbackInterClose) override;
    void ShowRewardvideo(AdditionAdsType variant, std::function<void()> callbackrewardDone) override;
    void ShowOpenAd(AdditionAdsType variant) override;
    bool IsBannerLoaded(AdditionAdsType) override { return isBannerRequested; }
    bool IsMRecBannerLoaded(AdditionAdsType) override { return isMRecLoaded; }
    bool IsInterstitialLoaded(AdditionAdsType variant) override;
    bool IsRewardVideoLoaded(AdditionAdsType variant) override;
    bool IsOpenAppLoaded(AdditionAdsType variant) override;
    float GetHeightBanner(AdditionAdsType variant, bool isCollapsible) override;
    bool IsInterstitialCanShow(AdditionAdsType variant) override;
    bool IsRewardVideoCanShow(AdditionAdsType variant) override;

    // Whether one of its full-screen ads has the screen now.
    bool IsFullScreenShowing() const { return fullScreenPause_.active(); }

    // The adaptive banner height in pixels, loaded or not; 0 when no adapter is alive.
    static float GetBannerHeight();
    // The wait before the next load after `attempt` consecutive failures: 2^min(6, attempt) s.
    static float RetryDelaySeconds(int32_t attempt);

    // The unit id of a format; empty (with a log line) when the configuration lacks it.
    std::optional<std::string> GetIdAds(AdsType adsType, AdditionAdsType variant) const;

  private:
    void OnSdkInitialized();
    void InitializeRewardedAds();
    void InitializeOpenAds();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeMRecAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpenAd();
    // Runs `load` after the back-off for `attempt`, unless the adapter is gone by then.
    void RetryLater(int32_t attempt, void (Applovin::*load)());
    bool IsOwnUnit(AdsType adsType, const std::string& unit) const;
    bool IsInterstitialIntervalPassed() const;
    double RemoteInterDelay() const;
    bool RemoteSwitch(FirebaseRemoteKey key) const;
    void ShowToastVideoNotAvailable();
    void ReportRevenue(const sdk::AdImpression& impression);
    void StartFullScreen();
    void EndFullScreen();

    GameMgr* gameMgr_;
    sdk::MaxSdk& sdk_;
    FullScreenAdPause fullScreenPause_;
    std::shared_ptr<Applovin*> self_;
    static inline Applovin* current_ = nullptr;
};

}  // namespace game
