/*
 * Routes ad calls from the game to one adapter per network, held in a map keyed by network. A call
 * finds its adapter, passes the remote ads-off check where that applies, and is then dispatched by
 * format to a BaseAds method, so the differences between networks stay inside the adapters. Two
 * flows start here instead: the collapsible-banner rule, paced by a time stamp kept in TimeMgr,
 * and the native-ad refresh, driven by a tween that places ads in a scene holder. Remote config
 * supplies the switches and delays, with fallbacks when it is absent.
 */
#include "game/ads/AdsMgr.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/DelayedCall.h"
#include "game/ads/Admob.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/Applovin.h"
#include "game/ads/NativeAdHolder.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/core/TimeMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/ui/PopupMgr.h"
#include "sdk/ads/SimulatedAds.h"

namespace game {

namespace {
constexpr double kFirstNativeRequestDelay = 0.5;
}

// gameMgr must not be null here, although the later methods tolerate that. The unit ids are loaded
// first, so a faulty configuration throws before any adapter exists.
AdsMgr::AdsMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    GameServices& services = gameMgr->services();
    AdsConfig::LoadFrom(services.config);
    // The networks go with this manager: its adapters listen to them for as long as they live.
    platformAds_ = std::move(services.ads);
    // Taking the networks out of the services leaves nothing for a second manager, so building
    // another one this way from the same services ends in this throw.
    if (!platformAds_) throw std::logic_error("AdsMgr: there is no World for the ad networks to run on");
    dictAdsNetwork.emplace(AdsNetwork::Admob, std::make_unique<Admob>(gameMgr, platformAds_->admob()));
    dictAdsNetwork.emplace(AdsNetwork::Applovin,
                           std::make_unique<Applovin>(gameMgr, platformAds_->applovin()));
}

AdsMgr::AdsMgr(GameMgr* gameMgr, std::unique_ptr<BaseAds> admob, std::unique_ptr<BaseAds> applovin)
    : gameMgr(gameMgr) {
    // A plain BaseAds stands in for a null adapter, so both keys are in the map and calls to that
    // network get the base class behaviour. This constructor neither loads AdsConfig nor sets
    // platformAds_.
    if (!admob) admob = std::make_unique<BaseAds>(AdsNetwork::Admob);
    if (!applovin) applovin = std::make_unique<BaseAds>(AdsNetwork::Applovin);
    dictAdsNetwork.emplace(AdsNetwork::Admob, std::move(admob));
    dictAdsNetwork.emplace(AdsNetwork::Applovin, std::move(applovin));
}

AdsMgr::~AdsMgr() {
    // The refresh callbacks capture this, so the tween has to stop before the manager goes.
    tweenAutoRefreshNative.Kill();
    // The adapters hold references into the networks owned by platformAds_. That member is
    // declared last and would by default be destroyed before the map, so the map is emptied
    // explicitly first.
    dictAdsNetwork.clear();
    platformAds_.reset();
}

BaseAds* AdsMgr::Adapter(AdsNetwork adsNetwork) const {
    auto it = dictAdsNetwork.find(adsNetwork);
    return it == dictAdsNetwork.end() ? nullptr : it->second.get();
}

bool AdsMgr::IsOffAds() const {
    // Without a remote config manager the answer is false, which leaves ads on.
    return gameMgr && gameMgr->remoteConfigMgr && gameMgr->remoteConfigMgr->IsOffAfsByRemote();
}

bool AdsMgr::RemoteSwitch(FirebaseRemoteKey key) const {
    // A missing remote config reads as false. The keys passed here are "off" switches, so the ad
    // in question then stays enabled.
    return gameMgr && gameMgr->remoteConfigMgr && gameMgr->remoteConfigMgr->GetValueRemoteConfig<bool>(key);
}

void AdsMgr::InitAds(AdsNetwork adsNetwork) {
    if (BaseAds* ads = Adapter(adsNetwork)) ads->Init();
}

// Does not consult IsOffAds, unlike ShowAds. RequestCollapAndShowBannerMax relies on this: its
// collapsible banner obeys only its own switch.
void AdsMgr::RequestAds(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType variant) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return;
    switch (adsType) {
        case AdsType::Banner:
            ads->RequestBanner(variant);
            break;
        case AdsType::Interstitial:
            ads->RequestInterstitial(variant);
            break;
        case AdsType::RewardVideo:
            ads->RequestRewardvideo(variant);
            break;
        case AdsType::CollapBanner:
            ads->RequestCollapsibleBanner(variant);
            break;
        case AdsType::MRecBanner:
            ads->RequestMRecBanner(variant);
            break;
        // Neither format is requested through this route: native ads go through RequestNativeAds,
        // and the Applovin adapter loads app-open ads by itself.
        case AdsType::OpenAd:
        case AdsType::NativeAds:
            break;
    }
}

void AdsMgr::ShowAds(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType variant,
                     std::function<void()> callbackReward) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return;
    // The player asked for a rewarded video, and the collapsible banner has its own switches.
    const bool shownWhenOff = adsType == AdsType::RewardVideo || adsType == AdsType::CollapBanner;
    // A show dropped here returns without running callbackReward, so the caller must not wait for
    // it.
    if (!shownWhenOff && IsOffAds()) return;
    switch (adsType) {
        case AdsType::Banner:
            ads->ShowBanner(variant);
            break;
        case AdsType::Interstitial:
            ads->ShowInterstitial(variant, std::move(callbackReward));
            break;
        case AdsType::RewardVideo:
            ads->ShowRewardvideo(variant, std::move(callbackReward));
            break;
        case AdsType::OpenAd:
            ads->ShowOpenAd(variant);
            break;
        case AdsType::CollapBanner:
            ads->ShowCollapBanner(variant);
            break;
        case AdsType::MRecBanner:
            ads->ShowMRecBanner(variant);
            break;
        case AdsType::NativeAds:
            break;
    }
}

// Hiding is not subject to the ads-off check, so a banner already on screen can still be removed
// after the remote switch changes.
void AdsMgr::HideBanner(AdsNetwork adsNetwork, AdditionAdsType variant, bool isCollapsible) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return;
    if (isCollapsible)
        ads->HideCollapBanner(variant);
    else
        ads->HideBanner(variant);
}

void AdsMgr::HideMREc(AdsNetwork adsNetwork, AdditionAdsType variant) {
    if (BaseAds* ads = Adapter(adsNetwork)) ads->HideMRecBanner(variant);
}

bool AdsMgr::CheckAdsLoaded(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType variant) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads || IsOffAds()) return false;
    switch (adsType) {
        case AdsType::Banner:
            return ads->IsBannerLoaded(variant);
        case AdsType::Interstitial:
            return ads->IsInterstitialLoaded(variant);
        case AdsType::RewardVideo:
            return ads->IsRewardVideoLoaded(variant);
        case AdsType::CollapBanner:
            return ads->IsBannerCollapLoaded(variant);
        case AdsType::MRecBanner:
            return ads->IsMRecBannerLoaded(variant);
        case AdsType::OpenAd:
        case AdsType::NativeAds:
            return false;
    }
    // The switch names each enumerator and has no default, so a compiler can warn when a format is
    // added. This line serves values outside the enumeration.
    return false;
}

// Stricter than CheckAdsLoaded for full-screen formats: the adapter can also apply its minimum
// interval between shows, as Applovin does. Formats without such a rule here answer false.
bool AdsMgr::IsAdsCanShow(AdsNetwork adsNetwork, AdsType adsType, AdditionAdsType variant) {
    BaseAds* ads = Adapter(adsNetwork);
    if (!ads) return false;
    switch (adsType) {
        case AdsType::Banner:
            return ads->IsBannerLoaded(variant);
        case AdsType::Interstitial:
            return ads->IsInterstitialCanShow(variant);
        case AdsType::RewardVideo:
            return ads->IsRewardVideoCanShow(variant);
        default:
            return false;
    }
}

float AdsMgr::GetHeightBanner(AdsNetwork adsNetwork, AdditionAdsType variant, bool isCollap) {
    BaseAds* ads = Adapter(adsNetwork);
    // -1 means there is no height to use. Applovin returns the same value while its banner is not
    // loaded, so callers must test for it before doing layout.
    return ads ? ads->GetHeightBanner(variant, isCollap) : -1;
}

float AdsMgr::GetWidthBanner(AdsNetwork adsNetwork, AdditionAdsType variant, bool isCollap) {
    BaseAds* ads = Adapter(adsNetwork);
    return ads ? ads->GetWidthBanner(variant, isCollap) : -1;
}

void AdsMgr::RequestCollapAndShowBannerMax() {
    const float now = engine::Time::time();
    const float delay =
        gameMgr && gameMgr->remoteConfigMgr
            ? gameMgr->remoteConfigMgr->GetValueRemoteConfig<float>(FirebaseRemoteKey::CollapsibleDelay)
            : 0.0f;
    // With a delay of 30 and a last stamp of 100, a call at 130 does nothing and one at 130.5
    // proceeds. Even with the fallback delay of 0, a second call at the same time value is
    // ignored.
    if (!(now - TimeMgr::lastTimeShowCollapsible > delay)) return;
    if (!RemoteSwitch(FirebaseRemoteKey::TurnOffBannerAdmob))
        RequestAds(AdsNetwork::Admob, AdsType::CollapBanner, AdditionAdsType::General);
    if (!RemoteSwitch(FirebaseRemoteKey::OffBannerMax))
        ShowAds(AdsNetwork::Applovin, AdsType::Banner, AdditionAdsType::General);
    // The stamp is written even when both switches suppressed their banner, so the next attempt
    // still waits the full delay.
    TimeMgr::lastTimeShowCollapsible = now;
}

void AdsMgr::RequestNativeAds(engine::GameObject* panelAds) {
    if (IsOffAds() || RemoteSwitch(FirebaseRemoteKey::IsOffNativeAds)) return;
    BaseAds* admob = Adapter(AdsNetwork::Admob);
    if (!admob) return;
    // The holder is a scene object: it may be gone by the time the ad arrives.
    engine::WeakRef<engine::GameObject> holder = panelAds;
    // The callback captures only the weak holder and not this, so it does not depend on the
    // manager still existing. A null ad or a destroyed holder makes it do nothing.
    admob->RequestNativeAd([holder](std::shared_ptr<sdk::NativeAd> ad) {
        if (ad && holder) ShowNativeAdInHolder(*holder.get(), *ad);
    });
}

void AdsMgr::RequestNativeIntoHeader() {
    PopupMgr* popups = gameMgr ? gameMgr->popupMgr.get() : nullptr;
    // The holder is looked up on each call, so every refresh goes to whichever header the popup
    // manager has at that moment.
    if (popups && popups->goNativeHeader) RequestNativeAds(popups->goNativeHeader);
}

void AdsMgr::AutoRefreshNativeAds() {
    if (IsOffAds()) return;
    // Stops the earlier timer so that two refresh chains never run side by side.
    tweenAutoRefreshNative.Kill();
    const float period =
        gameMgr && gameMgr->remoteConfigMgr
            ? gameMgr->remoteConfigMgr->GetValueRemoteConfig<float>(FirebaseRemoteKey::TimeRefreshNativeAds)
            : 30.0f;
    // The first request and the loop share one tween member, so a single Kill stops whichever is
    // active. With a period of 30, requests go out 0.5, 30.5 and 60.5 seconds after the call.
    tweenAutoRefreshNative = engine::DelayedCall(kFirstNativeRequestDelay, [this, period] {
        RequestNativeIntoHeader();
        // A period of zero would fire without end within one frame.
        if (!(period > 0)) {
            engine::log::Info("ADS: TimeRefreshNativeAds is not above 0; the native ad is not refreshed");
            return;
        }
        tweenAutoRefreshNative =
            engine::DelayedCall(period, [this] { RequestNativeIntoHeader(); }).SetLoops(-1);
    });
}

void AdsMgr::RemoveNativeAds() {
    // The timer is stopped before the header is hidden, otherwise its next tick would request
    // another ad for it.
    tweenAutoRefreshNative.Kill();
    PopupMgr* popups = gameMgr ? gameMgr->popupMgr.get() : nullptr;
    if (popups && popups->goNativeHeader) popups->goNativeHeader->SetActive(false);
}

void AdsMgr::KeepExpandedBannerOffPopups(bool popupOpen) {
    // The cast yields null when the map holds a plain BaseAds, as the second constructor allows,
    // and the call then does nothing.
    if (auto* admob = dynamic_cast<Admob*>(Adapter(AdsNetwork::Admob)))
        admob->KeepExpandedBannerOffPopups(popupOpen);
}

bool AdsMgr::IsFullScreenAdShowing() const {
    // Only the Applovin adapter is asked. A substitute adapter of another type counts as not
    // showing.
    auto* applovin = dynamic_cast<Applovin*>(Adapter(AdsNetwork::Applovin));
    return applovin && applovin->IsFullScreenShowing();
}

}  // namespace game
