// MaxSdk: an AppLovin MAX-style mediation SDK, as the game's `Applovin` adapter uses it. On this
// machine SimulatedMaxSdk implements it (see sdk/ads/README.md); a phone build binds the real SDK.
//
// Use:
//   sdk.SetSdkInitializedListener([] { ... });   then   sdk.InitializeSdk();
//   sdk.SetListener(AdFormat::Interstitial, MaxAdListener{...});   once per format
//   sdk.LoadInterstitial(unit);  ... onLoaded(unit) ...  if (sdk.IsInterstitialReady(unit))
//   sdk.ShowInterstitial(unit);
// Banners and medium rectangles are created once per unit; the SDK loads them at once and loads a
// fresh ad on its own every refresh period, raising onLoaded each time. A medium rectangle created
// hidden stays hidden until ShowMRec. A full-screen ad (interstitial, rewarded, app-open) takes the
// application to the background while it is on screen and brings it back before onHidden.
// Every call is made on the main thread and no handler runs inside a call. Calls before
// initialisation is complete are ignored (loads fail with InternalError).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdViewPosition.h"
#include "sdk/ads/MaxAdListener.h"

namespace sdk {

class MaxSdk {
  public:
    virtual ~MaxSdk() = default;

    virtual void SetSdkInitializedListener(std::function<void()> listener) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Replaces the handlers of `format` (Banner, MRecBanner, Interstitial, RewardVideo, OpenAd).
    virtual void SetListener(AdFormat format, MaxAdListener listener) = 0;

    // Banner: a strip of the adaptive banner height at `position`, full width, shown once created.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // Medium rectangle: 300 x 250 density-independent points at `position`, shown once created.
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;

    // Full-screen ads: one loaded ad per unit; a show uses it up. `placement` goes into the events.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) = 0;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {}) = 0;

    // The adaptive banner height for the full screen width, in density-independent points
    // (multiply by dpi / 160 for pixels).
    virtual float GetAdaptiveBannerHeight() const = 0;
};

}  // namespace sdk
