// BannerView: one banner of the AdMob-style SDK, created by AdMobSdk::CreateBannerView at a size and
// position, loaded with an AdRequest. It is shown as soon as it loads (call Hide to keep it off
// screen). A banner requested with the "collapsible" extra may be served collapsible: it then opens
// expanded over the game (onFullScreenContentOpened) with a collapse button, and when the player
// collapses it (or its auto-close runs) onFullScreenContentClosed follows and a strip remains.
// Handlers run on the main thread from the SDK's queue drain; after Destroy none runs again.
#pragma once

#include <functional>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdValue.h"

namespace sdk {

struct BannerViewListener {
    std::function<void()> onAdLoaded;
    std::function<void(const AdError& error)> onAdLoadFailed;
    std::function<void()> onFullScreenContentOpened;
    std::function<void()> onFullScreenContentClosed;
    std::function<void(const AdValue& value)> onAdPaid;
    std::function<void()> onAdClicked;
    std::function<void()> onAdImpressionRecorded;
};

class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void SetListener(BannerViewListener listener) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner from the screen for good.
    virtual void Destroy() = 0;

    // Whether the loaded ad is a collapsible one; false before a load.
    virtual bool IsCollapsible() const = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;
    virtual const std::string& adUnitId() const = 0;
};

}  // namespace sdk
