/*
 * Simulates the AdMob-style SDK on top of a network object that does the timing, journalling and
 * queueing. Handlers are passed to the network's Deliver and not called directly. Banners and
 * native ads are handed to the game, while this class keeps only weak references to native ads,
 * which Poll checks for impressions. Taps reach a native ad through a table from game object to
 * ad, so an object reused for another ad reports to the newer one.
 */
#include "sdk/ads/SimulatedAdMobSdk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/SimulatedBannerView.h"
#include "sdk/ads/SimulatedNativeAd.h"

namespace sdk {

SimulatedAdMobSdk::SimulatedAdMobSdk(SimulatedAdNetwork& network) : network_(network) {}

SimulatedAdMobSdk::~SimulatedAdMobSdk() = default;

void SimulatedAdMobSdk::Initialize(std::function<void()> done) {
    // Once initialisation is complete, a further call starts nothing and only queues its handler.
    if (initialized_) {
        network_.Deliver(std::move(done));
        return;
    }
    if (initializing_) return;
    initializing_ = true;
    network_.Record("Sdk", "init");
    network_.After(network_.settings().initSeconds, [this, done = std::move(done)] {
        initialized_ = true;
        network_.Record("Sdk", "initialized");
        network_.Deliver(done);
    });
}

std::shared_ptr<BannerView> SimulatedAdMobSdk::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                AdViewPosition position) {
    // The banner gets a weak reference to alive_, which expires with this SDK, because the game
    // may hold the banner for longer.
    return std::make_shared<SimulatedBannerView>(network_, std::weak_ptr<void>(alive_), adUnitId, size,
                                                 position);
}

AdSize SimulatedAdMobSdk::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const {
    // A width of 360 points gives 54 + 0.5, cut to a height of 54; kFullWidth is replaced by the
    // screen's width first, as -1 would give the minimum height.
    return AdSize::AnchoredAdaptive(widthDp == AdSize::kFullWidth ? ScreenWidthPoints() : widthDp);
}

void SimulatedAdMobSdk::LoadNativeAd(const std::string& adUnitId, const AdRequest&,
                                     NativeAdLoadListener listener) {
    // Before initialisation the load still leaves a request and a failure in the journal, but
    // never goes to the network's Load.
    if (!initialized_) {
        network_.Record(AdFormat::NativeAds, "request", adUnitId);
        network_.Record(AdFormat::NativeAds, "loadFailed", adUnitId,
                        {{"error", ToString(AdErrorCode::InternalError)}});
        if (auto failed = listener.onAdFailedToLoad)
            network_.Deliver([failed] {
                failed(AdError{AdErrorCode::InternalError, "the SDK is not initialised"});
            });
        return;
    }
    network_.Load(AdFormat::NativeAds, adUnitId,
                  [this, adUnitId, listener = std::move(listener)](const std::optional<AdError>& error) {
                      if (error) {
                          if (auto failed = listener.onAdFailedToLoad)
                              network_.Deliver([failed, e = *error] { failed(e); });
                          return;
                      }
                      auto ad = std::make_shared<SimulatedNativeAd>(*this, std::weak_ptr<void>(alive_),
                                                                    adUnitId, AdCreative::Next(), listener);
                      // Stored weakly: the queued handler's copy keeps the ad alive until the game
                      // takes it. With no onNativeAdLoaded handler the ad is freed when this
                      // callback ends.
                      nativeAds_.push_back(ad);
                      if (auto loaded = listener.onNativeAdLoaded)
                          network_.Deliver([loaded, ad] { loaded(ad); });
                  });
}

void SimulatedAdMobSdk::Poll() {
    // Poll also does the housekeeping, dropping ads the game has released and tap entries whose
    // object is gone.
    std::erase_if(nativeAds_, [](const std::weak_ptr<SimulatedNativeAd>& w) { return w.expired(); });
    std::erase_if(tracked_, [](const auto& entry) { return !entry.second.object; });
    // Copied: an impression's handlers are only queued, but stay safe if that ever changes.
    auto ads = nativeAds_;
    for (auto& weak : ads)
        if (auto ad = weak.lock()) ad->CheckImpression();
}

void SimulatedAdMobSdk::TrackTaps(engine::GameObject* object, const std::shared_ptr<SimulatedNativeAd>& ad) {
    auto it = tracked_.find(object);
    // The key is a raw address, which a new object may reuse after the old one is destroyed.
    // Comparing the weak reference tells them apart. For a known object only the ad is swapped,
    // because adding a second trigger handler would count one tap twice.
    if (it != tracked_.end() && it->second.object.get() == object) {
        it->second.ad = ad;  // the object now counts for the newer ad only
        return;
    }
    tracked_[object] = Tracked{object, ad};
    auto* trigger = object->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = object->AddComponent<engine::EventTrigger>();
    // The handler lives on the game object and can outlast this SDK, so `this` is used only while
    // alive_ still exists.
    std::weak_ptr<char> alive = alive_;
    trigger->Add(engine::PointerEventKind::PointerClick, [this, alive, object](engine::PointerEventData&) {
        if (!alive.expired()) OnTap(object);
    });
}

void SimulatedAdMobSdk::OnTap(engine::GameObject* object) {
    auto it = tracked_.find(object);
    if (it == tracked_.end() || it->second.object.get() != object) return;
    // A tap counts only while the ad exists and still owns the object; otherwise it is ignored.
    if (auto ad = it->second.ad.lock(); ad && ad->Owns(object)) ad->Click();
}

}  // namespace sdk
