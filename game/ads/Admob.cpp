/*
 * Drives the collapsible banner and the native ads through the SDK's callbacks. Init starts the
 * SDK, and its completion requests the first banner; RequestCollapsibleBanner replaces the view of
 * a variant, and the view's listener keeps the loaded, expanded and hidden flags up to date. The
 * show, hide and popup calls then work from the stored view and those flags. Callbacks reach the
 * adapter through a weak copy of self_, and paid events of both formats end in ReportRevenue.
 */
#include "game/ads/Admob.h"

#include "engine/core/Log.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/CollapsibleRequestId.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "sdk/ads/AdMobSdk.h"

namespace game {
namespace {

void Log(const std::string& line) {
    engine::log::Info("ADS: " + line);
}

void ReportRevenue(const sdk::AdValue& value, AdsType adsType, const std::string& unit) {
    AnalyticsLogMgr::AdjustTrackRevenue(value);
    AnalyticsLogMgr::FirebaseTrackRevenue(value, adsType, unit);
}

}  // namespace

// self_ owns a small token that points at this adapter. Callbacks keep a weak reference to it,
// which no longer locks once the adapter is gone, so a late event returns instead of touching a
// dead object.
Admob::Admob(GameMgr* gameMgr, sdk::AdMobSdk& sdk)
    : BaseAds(AdsNetwork::Admob), gameMgr_(gameMgr), sdk_(sdk), self_(std::make_shared<Admob*>(this)) {}

Admob::~Admob() = default;

std::optional<std::string> Admob::GetIdAds(AdsType adsType, AdditionAdsType variant) const {
    auto id = AdsConfig::GetIdAds(AdsNetwork::Admob, adsType, variant);
    if (!id) Log("no Admob " + EnumToString(adsType) + " unit in the configuration; the request fails");
    return id;
}

// Without a game manager or a remote configuration a switch reads as off.
bool Admob::RemoteSwitch(FirebaseRemoteKey key) const {
    return gameMgr_ && gameMgr_->remoteConfigMgr &&
           gameMgr_->remoteConfigMgr->GetValueRemoteConfig<bool>(key);
}

// Here a missing configuration means yes: banners are held back only when admob_show_banner is
// present with a value other than 1.
bool Admob::AdmobBannersAllowed() const {
    return !gameMgr_ || !gameMgr_->remoteConfigMgr ||
           gameMgr_->remoteConfigMgr->GetConfigPlatform().admob_show_banner == 1;
}

void Admob::Init() {
    adsNetwork = AdsNetwork::Admob;
    sdk_.SetAppPauseOnBackground(true);
    std::weak_ptr<Admob*> weak = self_;
    sdk_.Initialize([weak] {
        auto self = weak.lock();
        if (!self) return;
        (*self)->isInitialized_ = true;
        (*self)->RequestCollapsibleBanner(AdditionAdsType::General);
    });
}

sdk::AdRequest Admob::BuildCollapsibleRequest() const {
    sdk::AdRequest request;
    if (!RemoteSwitch(FirebaseRemoteKey::TurnOffFomatCollapsible))
        request.AddExtra("collapsible", "bottom")
            .AddExtra("collapsible_request_id", NewCollapsibleRequestId());
    return request;
}

// The checks come before the old view is destroyed: a refused request leaves the current banner
// and its flags as they are. Past them, the old view goes even when no unit id is found for a new
// one.
void Admob::RequestCollapsibleBanner(AdditionAdsType variant) {
    if (!isInitialized_) return;
    const bool adsOff =
        gameMgr_ && gameMgr_->remoteConfigMgr && gameMgr_->remoteConfigMgr->IsOffAfsByRemote();
    if (adsOff || RemoteSwitch(FirebaseRemoteKey::TurnOffBannerAdmob) || !AdmobBannersAllowed()) return;

    if (auto it = bannerCollapsibleView.find(variant); it != bannerCollapsibleView.end()) {
        if (it->second) it->second->Destroy();
        bannerCollapsibleView.erase(it);
    }
    // Reset so that IsBannerCollapLoaded does not report the destroyed view's load for the new
    // one.
    dictBannerCollapsibleLoaded[variant] = false;
    if (variant != AdditionAdsType::General) return;
    auto unit = GetIdAds(AdsType::CollapBanner, variant);
    if (!unit) return;
    CreateCollapsibleBanner(variant, *unit);
    // CreateCollapsibleBanner has stored the view with its listener by now, so the load event has
    // a handler before loading starts.
    bannerCollapsibleView[variant]->LoadAd(BuildCollapsibleRequest());
}

void Admob::CreateCollapsibleBanner(AdditionAdsType variant, const std::string& unit) {
    const sdk::AdSize size =
        sdk_.GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(sdk::AdSize::kFullWidth);
    std::shared_ptr<sdk::BannerView> view =
        sdk_.CreateBannerView(unit, size, sdk::AdViewPosition::BottomCenter);
    // The listener lives in the view: it holds the view weakly, and the adapter through its token.
    std::weak_ptr<sdk::BannerView> weakView = view;
    std::weak_ptr<Admob*> weak = self_;
    // Shared by all copies of the callback, and changeable although the lambda's own captures are
    // const.
    auto firstLoad = std::make_shared<bool>(true);

    sdk::BannerViewListener listener;
    listener.onAdLoaded = [weak, weakView, firstLoad, variant] {
        auto self = weak.lock();
        if (!self) return;
        Admob& admob = **self;
        admob.dictBannerCollapsibleLoaded[variant] = true;
        admob.isHiddenForPopup_ = false;  // a banner shows itself as it loads
        // Only the first load may hide the banner; later loads of the same view just set the flags
        // above.
        if (!*firstLoad) return;
        Log("first loaded banner admob");
        // An ordinary banner served in its place leaves the bottom edge to the MAX banner.
        auto banner = weakView.lock();
        if (banner && !admob.RemoteSwitch(FirebaseRemoteKey::OffBannerMax) && !banner->IsCollapsible())
            banner->Hide();
        *firstLoad = false;
    };
    listener.onFullScreenContentOpened = [weak] {
        if (auto self = weak.lock()) {
            (*self)->isCollapExpanded_ = true;
            (*self)->isHiddenForPopup_ = false;
        }
    };
    listener.onFullScreenContentClosed = [weak, weakView] {
        auto self = weak.lock();
        if (!self) return;
        (*self)->isCollapExpanded_ = false;
        (*self)->isHiddenForPopup_ = false;
        Log("click close collap");
        // With OffBannerMax on, the AdMob banner keeps its place; otherwise it is hidden and the
        // Applovin one is shown instead.
        if ((*self)->RemoteSwitch(FirebaseRemoteKey::OffBannerMax)) return;
        if (auto banner = weakView.lock()) banner->Hide();
        GameMgr* root = (*self)->gameMgr_;
        if (root && root->adsMgr)
            root->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Banner, AdditionAdsType::General);
    };
    // unit refers to the caller's string; the capture copies it, because payments arrive after the
    // caller has returned.
    listener.onAdPaid = [unit](const sdk::AdValue& value) {
        ReportRevenue(value, AdsType::CollapBanner, unit);
    };
    listener.onAdClicked = [] {
        GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
        Log("click collap");
    };
    view->SetListener(std::move(listener));
    bannerCollapsibleView[variant] = std::move(view);
}

sdk::BannerView* Admob::CollapsibleView(AdditionAdsType variant) const {
    auto it = bannerCollapsibleView.find(variant);
    return it == bannerCollapsibleView.end() ? nullptr : it->second.get();
}

void Admob::ShowCollapBanner(AdditionAdsType variant) {
    sdk::BannerView* view = CollapsibleView(variant);
    if (AdmobBannersAllowed() && view && dictBannerCollapsibleLoaded.contains(variant)) view->Show();
}

// isHiddenForPopup_ records that the hiding was done here. It keeps Hide from being called again
// on every frame, and only a banner hidden here is shown again. If the ad closes meanwhile, the
// listener clears both flags and nothing is shown.
void Admob::KeepExpandedBannerOffPopups(bool popupOpen) {
    sdk::BannerView* view = CollapsibleView(AdditionAdsType::General);
    if (!view) return;
    if (popupOpen && isCollapExpanded_ && !isHiddenForPopup_) {
        view->Hide();
        isHiddenForPopup_ = true;
    } else if (!popupOpen && isHiddenForPopup_) {
        isHiddenForPopup_ = false;
        if (isCollapExpanded_) view->Show();
    }
}

// Unlike showing, hiding does not ask AdmobBannersAllowed, so a banner already up can be taken
// down after the configuration stops allowing it.
void Admob::HideCollapBanner(AdditionAdsType variant) {
    sdk::BannerView* view = CollapsibleView(variant);
    if (view && dictBannerCollapsibleLoaded.contains(variant)) view->Hide();
}

bool Admob::IsBannerCollapLoaded(AdditionAdsType variant) {
    auto it = dictBannerCollapsibleLoaded.find(variant);
    return it != dictBannerCollapsibleLoaded.end() && it->second;
}

// Gives -1 when there is no view, and also for a banner that is not collapsible, which this
// adapter does not measure.
float Admob::GetHeightBanner(AdditionAdsType variant, bool isCollapsible) {
    sdk::BannerView* view = isCollapsible ? CollapsibleView(variant) : nullptr;
    return view ? view->GetHeightInPixels() : -1;
}

float Admob::GetWidthBanner(AdditionAdsType variant, bool isCollapsible) {
    sdk::BannerView* view = isCollapsible ? CollapsibleView(variant) : nullptr;
    return view ? view->GetWidthInPixels() : -1;
}

// The callback runs only when an ad arrives: before initialization, without a unit id or after a
// failed load it is dropped without a call, so the caller must not wait for it.
void Admob::RequestNativeAd(NativeAdCallback callback) {
    Log("request native ad");
    if (!isInitialized_) return;
    auto unit = GetIdAds(AdsType::NativeAds, AdditionAdsType::General);
    if (!unit) return;
    std::weak_ptr<Admob*> weak = self_;
    sdk::NativeAdLoadListener listener;
    listener.onNativeAdLoaded = [weak, callback = std::move(callback)](std::shared_ptr<sdk::NativeAd> ad) {
        auto self = weak.lock();
        if (!self || !ad) return;
        Admob& admob = **self;
        admob._nativeAd = ad;
        Log("native load done");
        // SetPaidListener replaces: the handler is on each ad exactly once.
        ad->SetPaidListener([weak](const sdk::AdValue& value) {
            if (auto s = weak.lock()) (*s)->OnNativePaidHandle(value);
        });
        if (callback) callback(ad);
    };
    listener.onAdFailedToLoad = [](const sdk::AdError&) { Log("native load failed"); };
    listener.onNativeAdClicked = [] {
        GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
        Log("native ad click");
    };
    sdk_.LoadNativeAd(*unit, sdk::AdRequest{}, std::move(listener));
}

void Admob::OnNativePaidHandle(const sdk::AdValue& advalueArgs) {
    Log("native ad impression");
    // Looked up again because the paid listener passes no unit on; the revenue is still reported,
    // with an empty unit, when no row is found.
    auto unit = AdsConfig::GetIdAds(AdsNetwork::Admob, AdsType::NativeAds, AdditionAdsType::General);
    ReportRevenue(advalueArgs, AdsType::NativeAds, unit.value_or(""));
}

}  // namespace game
