/*
 * Runs the MAX side of the ads: it starts the SDK, installs a listener per format and keeps
 * full-screen ads loaded for later shows. Once the SDK reports that it is initialized, listeners
 * are set up and first loads or creations begin. Load results drive retry counters for
 * interstitial and rewarded ads, while a hidden or failed full-screen ad ends the pause begun by
 * its show and, in most cases, starts the next load. Shows pass through time stamps in TimeMgr and
 * an SDK readiness test. Revenue events are forwarded to analytics.
 */
#include "game/ads/Applovin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/ads/AdsConfig.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/ui/PopupMgr.h"
#include "sdk/ads/MaxSdk.h"

namespace game {
namespace {

void Log(const std::string& line) {
    engine::log::Info("ADS: " + line);
}

// Caps the retry delay at 2 to the power of 6, which is 64 seconds.
constexpr int32_t kMaxRetryExponent = 6;

}  // namespace

Applovin::Applovin(GameMgr* gameMgr, sdk::MaxSdk& sdk)
    : BaseAds(AdsNetwork::Applovin), gameMgr_(gameMgr), sdk_(sdk), self_(std::make_shared<Applovin*>(this)) {
    // The static GetBannerHeight has no instance to work with and reads the most recently built
    // adapter through this pointer.
    current_ = this;
}

Applovin::~Applovin() {
    // Cleared only when it still points here, so destroying an older adapter does not unregister a
    // newer one.
    if (current_ == this) current_ = nullptr;
}

std::optional<std::string> Applovin::GetIdAds(AdsType adsType, AdditionAdsType variant) const {
    auto id = AdsConfig::GetIdAds(AdsNetwork::Applovin, adsType, variant);
    // The missing row is logged here once for all callers. They only have to test the optional and
    // skip the SDK call.
    if (!id) Log("no Applovin " + EnumToString(adsType) + " unit in the configuration; the request fails");
    return id;
}

// Filters SDK events down to the unit of the General placement. It asks AdsConfig directly rather
// than GetIdAds, so an unlisted unit gives false without a log line on every event.
bool Applovin::IsOwnUnit(AdsType adsType, const std::string& unit) const {
    auto id = AdsConfig::GetIdAds(AdsNetwork::Applovin, adsType, AdditionAdsType::General);
    return id && *id == unit;
}

bool Applovin::RemoteSwitch(FirebaseRemoteKey key) const {
    return gameMgr_ && gameMgr_->remoteConfigMgr &&
           gameMgr_->remoteConfigMgr->GetValueRemoteConfig<bool>(key);
}

double Applovin::RemoteInterDelay() const {
    // Fallback of 20 seconds between interstitials when there is no remote config.
    if (!gameMgr_ || !gameMgr_->remoteConfigMgr) return 20;
    return gameMgr_->remoteConfigMgr->GetValueRemoteConfig<double>(FirebaseRemoteKey::InterDelay);
}

float Applovin::RetryDelaySeconds(int32_t attempt) {
    // The delay doubles with each failure: attempt 1 waits 2 seconds, attempt 3 waits 8, and
    // attempt 6 and later ones wait 64.
    return std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, attempt)));
}

// The delayed action holds a weak reference to self_, which dies with the adapter, so a retry that
// comes due afterwards finds nothing and does nothing. Without a game manager there is nothing to
// schedule on and no retry takes place.
void Applovin::RetryLater(int32_t attempt, void (Applovin::*load)()) {
    if (!gameMgr_) return;
    std::weak_ptr<Applovin*> weak = self_;
    gameMgr_->DelayActionUseCoroutine(RetryDelaySeconds(attempt), [weak, load] {
        if (auto self = weak.lock()) ((*self)->*load)();
    });
}

// --- Start-up ---

void Applovin::Init() {
    isBannerRequested = true;
    std::weak_ptr<Applovin*> weak = self_;
    // Set before InitializeSdk, so that a completion reported during that call is not missed.
    sdk_.SetSdkInitializedListener([weak] {
        if (auto self = weak.lock()) (*self)->OnSdkInitialized();
    });
    sdk_.InitializeSdk();
}

// For the rewarded and interstitial formats the listener goes in before the first load, so the
// result of that load reaches the retry logic. App-open, banner and MRec setups begin their own
// load or creation.
void Applovin::OnSdkInitialized() {
    Log("MAX SDK Initialized");
    InitializeRewardedAds();
    LoadRewardedAd();
    InitializeOpenAds();
    if (!RemoteSwitch(FirebaseRemoteKey::OffBannerMax)) InitializeBannerAds();
    InitializeInterstitialAds();
    LoadInterstitial();
    InitializeMRecAds();
}

void Applovin::InitializeBannerAds() {
    // The banner is shown straight from its load event, which bypasses the check in
    // AdsMgr::ShowAds. The ads-off state therefore has to be tested here, before a banner is
    // created at all.
    if (gameMgr_ && gameMgr_->remoteConfigMgr && gameMgr_->remoteConfigMgr->IsOffAfsByRemote()) return;
    sdk::MaxAdListener listener;
    listener.onLoaded = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::Banner, unit)) return;
        Log("Banner ad loaded");
        ShowBanner(AdditionAdsType::General);
    };
    // A failed banner load is only logged. No retry is scheduled here, unlike for interstitial and
    // rewarded ads.
    listener.onLoadFailed = [this](const std::string& unit, const sdk::AdError& error) {
        if (IsOwnUnit(AdsType::Banner, unit))
            Log(std::string("Banner ad failed to load with error code: ") + error.codeName());
    };
    listener.onClicked = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::Banner, unit)) return;
        // A click may take the player out of the app, so the cause is recorded as an ad before
        // that happens.
        GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
        Log("Banner ad clicked");
    };
    listener.onRevenuePaid = [this](const std::string& unit, const sdk::AdImpression& impression) {
        if (!IsOwnUnit(AdsType::Banner, unit)) return;
        Log("Banner ad revenue paid");
        ReportRevenue(impression);
    };
    // The listener is installed before the banner is created, so events of the first load find it
    // in place.
    sdk_.SetListener(sdk::AdFormat::Banner, std::move(listener));
    auto unit = GetIdAds(AdsType::Banner, AdditionAdsType::General);
    if (!unit) return;
    sdk_.CreateBanner(*unit, sdk::AdViewPosition::BottomCenter);
    sdk_.SetBannerBackgroundColor(*unit, engine::Color{0, 0, 0, 1});
}

void Applovin::InitializeMRecAds() {
    sdk::MaxAdListener listener;
    listener.onLoaded = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::MRecBanner, unit)) return;
        // Only the first load hides the ad. A later load can arrive while the popup is showing the
        // rectangle, and hiding it then would take it off the screen.
        const bool first = !isMRecLoaded;
        isMRecLoaded = true;
        Log("MRec ad loaded");
        // It waits hidden until the medium-rectangle popup shows it.
        if (first) HideMRecBanner(AdditionAdsType::General);
    };
    listener.onLoadFailed = [this](const std::string& unit, const sdk::AdError& error) {
        if (IsOwnUnit(AdsType::MRecBanner, unit))
            Log(std::string("MRec ad failed to load with error code: ") + error.codeName());
    };
    listener.onClicked = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::MRecBanner, unit)) return;
        GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
        Log("MRec ad clicked");
    };
    listener.onRevenuePaid = [this](const std::string& unit, const sdk::AdImpression& impression) {
        if (!IsOwnUnit(AdsType::MRecBanner, unit)) return;
        Log("MRec ad revenue paid");
        ReportRevenue(impression);
    };
    sdk_.SetListener(sdk::AdFormat::MRecBanner, std::move(listener));
    // Without a configured unit nothing is created, but the listener stays installed and ignores
    // events because IsOwnUnit then answers false.
    if (auto unit = GetIdAds(AdsType::MRecBanner, AdditionAdsType::General))
        sdk_.CreateMRec(*unit, sdk::AdViewPosition::Centered);
}

void Applovin::InitializeInterstitialAds() {
    sdk::MaxAdListener listener;
    listener.onLoaded = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::Interstitial, unit)) return;
        Log("Interstitial loaded");
        // A success resets the back-off, so the next failure waits 2 seconds again.
        interstitialRetryAttempt = 0;
    };
    listener.onLoadFailed = [this](const std::string& unit, const sdk::AdError& error) {
        if (!IsOwnUnit(AdsType::Interstitial, unit)) return;
        // Incremented before scheduling: the first failure after a success is attempt 1, not 0.
        ++interstitialRetryAttempt;
        RetryLater(interstitialRetryAttempt, &Applovin::LoadInterstitial);
        Log(std::string("Interstitial failed to load with error code: ") + error.codeName());
    };
    listener.onDisplayFailed = [this](const std::string& unit, const sdk::AdError&,
                                      const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::Interstitial, unit)) return;
        // An ad that failed to display sends the game on without a hidden event, so the pause
        // begun by ShowInterstitial has to end here as well.
        EndFullScreen();
        LoadInterstitial();
    };
    listener.onHidden = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::Interstitial, unit)) return;
        // The pause ends before the close action runs, so that action works in a resumed game. The
        // next ad is requested last, to be ready for a later show.
        EndFullScreen();
        if (callbackInterstitialClose) callbackInterstitialClose();
        LoadInterstitial();
    };
    listener.onRevenuePaid = [this](const std::string& unit, const sdk::AdImpression& impression) {
        if (!IsOwnUnit(AdsType::Interstitial, unit)) return;
        Log("Interstitial revenue paid");
        ReportRevenue(impression);
    };
    sdk_.SetListener(sdk::AdFormat::Interstitial, std::move(listener));
}

void Applovin::InitializeRewardedAds() {
    sdk::MaxAdListener listener;
    listener.onLoaded = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::RewardVideo, unit)) return;
        Log("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
    };
    listener.onLoadFailed = [this](const std::string& unit, const sdk::AdError& error) {
        if (!IsOwnUnit(AdsType::RewardVideo, unit)) return;
        ++rewardedRetryAttempt;
        // Uses its own counter, so failures of rewarded ads do not lengthen the wait for
        // interstitials.
        RetryLater(rewardedRetryAttempt, &Applovin::LoadRewardedAd);
        Log(std::string("Rewarded ad failed to load with error code: ") + error.codeName());
    };
    listener.onDisplayFailed = [this](const std::string& unit, const sdk::AdError& error,
                                      const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::RewardVideo, unit)) return;
        EndFullScreen();
        Log(std::string("Rewarded ad failed to display with error code: ") + error.codeName());
        LoadRewardedAd();
    };
    listener.onHidden = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::RewardVideo, unit)) return;
        EndFullScreen();
        Log("Rewarded ad dismissed");
        LoadRewardedAd();
    };
    // The reward is granted from this event and not from onHidden, so a video closed before the
    // reward is earned runs no reward action.
    listener.onRewardReceived = [this](const std::string& unit, const sdk::AdReward&,
                                       const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::RewardVideo, unit)) return;
        if (callbackRewardvideoDone) callbackRewardvideoDone();
        Log("Rewarded ad received reward");
    };
    listener.onRevenuePaid = [this](const std::string& unit, const sdk::AdImpression& impression) {
        if (!IsOwnUnit(AdsType::RewardVideo, unit)) return;
        Log("Rewarded ad revenue paid");
        ReportRevenue(impression);
    };
    sdk_.SetListener(sdk::AdFormat::RewardVideo, std::move(listener));
}

void Applovin::InitializeOpenAds() {
    sdk::MaxAdListener listener;
    listener.onHidden = [this](const std::string& unit, const sdk::AdImpression&) {
        if (!IsOwnUnit(AdsType::OpenAd, unit)) return;
        EndFullScreen();
        LoadAppOpenAd();
    };
    // Not retried: the next ShowOpenAd starts a new load. The game must not stay paused, though.
    listener.onDisplayFailed = [this](const std::string& unit, const sdk::AdError&,
                                      const sdk::AdImpression&) {
        if (IsOwnUnit(AdsType::OpenAd, unit)) EndFullScreen();
    };
    listener.onRevenuePaid = [this](const std::string& unit, const sdk::AdImpression& impression) {
        if (!IsOwnUnit(AdsType::OpenAd, unit)) return;
        Log("Open ad revenue paid");
        ReportRevenue(impression);
    };
    sdk_.SetListener(sdk::AdFormat::OpenAd, std::move(listener));
    // Loads right after the listener is set, which is why OnSdkInitialized makes no separate load
    // call for this format.
    LoadAppOpenAd();
}

// --- Loads ---

void Applovin::LoadInterstitial() {
    if (auto unit = GetIdAds(AdsType::Interstitial, AdditionAdsType::General)) sdk_.LoadInterstitial(*unit);
}

void Applovin::LoadRewardedAd() {
    if (auto unit = GetIdAds(AdsType::RewardVideo, AdditionAdsType::General)) sdk_.LoadRewardedAd(*unit);
}

void Applovin::LoadAppOpenAd() {
    if (auto unit = GetIdAds(AdsType::OpenAd, AdditionAdsType::General)) sdk_.LoadAppOpenAd(*unit);
}

// The placement is ignored: loads use the General unit, the only one whose events pass IsOwnUnit.
void Applovin::RequestInterstitial(AdditionAdsType) {
    LoadInterstitial();
}

void Applovin::RequestRewardvideo(AdditionAdsType) {
    LoadRewardedAd();
}

// --- Banners ---

void Applovin::ShowBanner(AdditionAdsType variant) {
    if (auto unit = GetIdAds(AdsType::Banner, variant)) sdk_.ShowBanner(*unit);
}

void Applovin::HideBanner(AdditionAdsType variant) {
    if (auto unit = GetIdAds(AdsType::Banner, variant)) sdk_.HideBanner(*unit);
}

void Applovin::ShowMRecBanner(AdditionAdsType variant) {
    if (auto unit = GetIdAds(AdsType::MRecBanner, variant)) sdk_.ShowMRec(*unit);
}

void Applovin::HideMRecBanner(AdditionAdsType variant) {
    if (auto unit = GetIdAds(AdsType::MRecBanner, variant)) sdk_.HideMRec(*unit);
}

float Applovin::GetHeightBanner(AdditionAdsType variant, bool) {
    if (!IsBannerLoaded(variant)) return -1;
    // Converts density-independent units to pixels on the 160 dpi baseline: a height of 50 on a
    // 320 dpi screen gives 100.
    return sdk_.GetAdaptiveBannerHeight() * engine::Screen::dpi() / 160.0f;
}

float Applovin::GetBannerHeight() {
    // Does not check whether a banner is loaded, unlike GetHeightBanner, and returns 0 rather than
    // -1 when there is no adapter.
    return current_ ? current_->sdk_.GetAdaptiveBannerHeight() * engine::Screen::dpi() / 160.0f : 0.0f;
}

// --- Full-screen ads ---

bool Applovin::IsInterstitialLoaded(AdditionAdsType variant) {
    auto unit = GetIdAds(AdsType::Interstitial, variant);
    // True only when a unit is configured for this placement. The show methods rely on that when
    // they dereference GetIdAds for the same placement.
    return unit && sdk_.IsInterstitialReady(*unit);
}

bool Applovin::IsRewardVideoLoaded(AdditionAdsType variant) {
    auto unit = GetIdAds(AdsType::RewardVideo, variant);
    return unit && sdk_.IsRewardedAdReady(*unit);
}

bool Applovin::IsOpenAppLoaded(AdditionAdsType variant) {
    auto unit = GetIdAds(AdsType::OpenAd, variant);
    return unit && sdk_.IsAppOpenAdReady(*unit);
}

// Differences in double: the never-shown stamp is the lowest float.
bool Applovin::IsInterstitialIntervalPassed() const {
    const double elapsed =
        static_cast<double>(engine::Time::time()) - static_cast<double>(TimeMgr::lastTimeShowInter);
    // Reaching the delay exactly counts as passed: with a delay of 20 and a last show at 100, time
    // 119.5 is refused and 120 is allowed.
    return !(RemoteInterDelay() > elapsed);
}

bool Applovin::IsInterstitialCanShow(AdditionAdsType variant) {
    // The interval is tested first, so the configuration and the SDK are not queried while the
    // wait is still running.
    return IsInterstitialIntervalPassed() && IsInterstitialLoaded(variant);
}

bool Applovin::IsRewardVideoCanShow(AdditionAdsType variant) {
    const double elapsed =
        static_cast<double>(engine::Time::time()) - static_cast<double>(TimeMgr::lastTimeShowReward);
    return elapsed >= AdsConfig::RewardVideo_Delay && IsRewardVideoLoaded(variant);
}

void Applovin::ShowInterstitial(AdditionAdsType variant, std::function<void()> callbackInterClose) {
    // Returns before storing the new callback, so a refused call leaves the previous close action
    // in place.
    if (!IsInterstitialIntervalPassed()) return;
    callbackInterstitialClose = std::move(callbackInterClose);
    if (!IsInterstitialLoaded(variant)) return;  // a load is already under way
    GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    // Stamped when the ad opens, not when it closes, so the interval is measured from one show to
    // the next.
    TimeMgr::lastTimeShowInter = engine::Time::time();
    // The pause begins before the SDK call, so a hidden or display-failed event raised during that
    // call finds a pause to end.
    StartFullScreen();
    sdk_.ShowInterstitial(*GetIdAds(AdsType::Interstitial, variant));
}

void Applovin::ShowRewardvideo(AdditionAdsType variant, std::function<void()> callbackrewardDone) {
    // Replaces the action of the previous video, so a reward event runs the one given with the
    // latest request.
    callbackRewardvideoDone = std::move(callbackrewardDone);
    if (!IsRewardVideoLoaded(variant)) {
        // The player asked for this video, so its absence is announced on screen instead of being
        // passed over silently. The stored action does not run.
        ShowToastVideoNotAvailable();
        return;
    }
    GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    StartFullScreen();
    sdk_.ShowRewardedAd(*GetIdAds(AdsType::RewardVideo, variant));
    TimeMgr::lastTimeShowReward = engine::Time::time();
}

void Applovin::ShowOpenAd(AdditionAdsType variant) {
    if (!IsOpenAppLoaded(variant)) {
        // Nothing is shown later for this call: the load only prepares the ad for a following
        // ShowOpenAd.
        LoadAppOpenAd();
        return;
    }
    GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    StartFullScreen();
    sdk_.ShowAppOpenAd(*GetIdAds(AdsType::OpenAd, variant));
    // An app-open ad also restarts the interstitial interval.
    TimeMgr::lastTimeShowInter = engine::Time::time();
}

void Applovin::StartFullScreen() {
    // Every show method of a full-screen format calls this, and both the hidden and the
    // display-failed handlers call EndFullScreen. A new full-screen format needs the same pairing,
    // or the game stays paused.
    fullScreenPause_.Begin();
}

void Applovin::EndFullScreen() {
    fullScreenPause_.End();
}

void Applovin::ShowToastVideoNotAvailable() {
    if (gameMgr_ && gameMgr_->popupMgr)
        gameMgr_->popupMgr->ShowPopupText(kVideoNotAvailable, CanvasType::CanvasPopupGeneral);
}

void Applovin::ReportRevenue(const sdk::AdImpression& impression) {
    // Each paid impression goes to both Firebase and Adjust. The listeners call this only after
    // IsOwnUnit has accepted the unit.
    AnalyticsLogMgr::FirebaseTrackRevenue(impression);
    AnalyticsLogMgr::AdjustTrackRevenue(impression);
}

}  // namespace game
