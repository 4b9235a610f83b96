// AdMobSdk: a Google AdMob-style SDK, as the game's `Admob` adapter uses it. On this machine
// SimulatedAdMobSdk implements it (see sdk/ads/README.md); a phone build binds the real SDK.
//
// Use:
//   sdk.Initialize([] { ... ready ... });
//   AdSize size = sdk.GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
//   auto banner = sdk.CreateBannerView(unit, size, AdViewPosition::BottomCenter);
//   banner->SetListener({...});
//   banner->LoadAd(AdRequest{}.AddExtra("collapsible", "bottom").AddExtra("collapsible_request_id", uuid));
//   sdk.LoadNativeAd(nativeUnit, AdRequest{}, NativeAdLoadListener{...});
// Every call is made on the main thread and no handler runs inside a call. Nothing loads before
// initialisation is complete (loads fail with InternalError).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/AdViewPosition.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/NativeAd.h"

namespace sdk {

struct NativeAdLoadListener {
    std::function<void(std::shared_ptr<NativeAd> ad)> onNativeAdLoaded;
    std::function<void(const AdError& error)> onAdFailedToLoad;
    std::function<void()> onNativeAdClicked;
};

class AdMobSdk {
  public:
    virtual ~AdMobSdk() = default;

    // `done` runs once, at a later frame, when the SDK is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual bool IsInitialized() const = 0;
    // The other mobile platform's option to pause the app while full-screen content shows; kept
    // for the binding, the simulation always takes the application to the background.
    virtual void SetAppPauseOnBackground(bool pause) = 0;

    // `size.width` may be AdSize::kFullWidth.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdViewPosition position) = 0;
    // The anchored adaptive banner size for `widthDp` points (kFullWidth: the screen width).
    virtual AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const = 0;

    // One native ad; the listener stays with the ad for its clicks.
    virtual void LoadNativeAd(const std::string& adUnitId, const AdRequest& request,
                              NativeAdLoadListener listener) = 0;
};

}  // namespace sdk
