// BaseAds: one ad network's adapter behind the ad facade. Every operation is virtual with the
// base behaviour below; an adapter overrides the ones its network serves. The base answers every
// readiness query with false and ignores every request and show, so a network that has not been
// initialised (or a format it does not serve) fails quietly. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "game/ads/AdditionAdsType.h"
#include "game/ads/AdsNetwork.h"

namespace sdk {
class NativeAd;
}

namespace game {

class BaseAds {
  public:
    using NativeAdCallback = std::function<void(std::shared_ptr<sdk::NativeAd>)>;

    explicit BaseAds(AdsNetwork network) : adsNetwork(network) {}
    virtual ~BaseAds() = default;
    BaseAds(const BaseAds&) = delete;
    BaseAds& operator=(const BaseAds&) = delete;

    // Runs when a rewarded video grants its reward / when an interstitial closes.
    std::function<void()> callbackRewardvideoDone;
    std::function<void()> callbackInterstitialClose;
    AdsNetwork adsNetwork;

    virtual void Init() {}
    virtual void RequestBanner(AdditionAdsType) {}
    virtual void RequestMRecBanner(AdditionAdsType) {}
    virtual void RequestCollapsibleBanner(AdditionAdsType) {}
    virtual void RequestInterstitial(AdditionAdsType) {}
    virtual void RequestRewardvideo(AdditionAdsType) {}
    virtual void RequestOpenAd(AdditionAdsType) {}
    virtual void RequestNativeAd(NativeAdCallback) {}
    virtual void ShowBanner(AdditionAdsType) {}
    virtual void HideBanner(AdditionAdsType) {}
    virtual void ShowCollapBanner(AdditionAdsType) {}
    virtual void HideCollapBanner(AdditionAdsType) {}
    virtual void ShowMRecBanner(AdditionAdsType) {}
    virtual void HideMRecBanner(AdditionAdsType) {}
    virtual void ShowInterstitial(AdditionAdsType, std::function<void()> callbackInterClose) {
        callbackInterstitialClose = std::move(callbackInterClose);
    }
    virtual void ShowRewardvideo(AdditionAdsType, std::function<void()> callbackrewardDone) {
        callbackRewardvideoDone = std::move(callbackrewardDone);
    }
    virtual void ShowOpenAd(AdditionAdsType) {}
    virtual bool IsBannerLoaded(AdditionAdsType) { return false; }
    virtual bool IsBannerCollapLoaded(AdditionAdsType) { return false; }
    virtual bool IsMRecBannerLoaded(AdditionAdsType) { return false; }
    virtual bool IsInterstitialLoaded(AdditionAdsType) { return false; }
    virtual bool IsRewardVideoLoaded(AdditionAdsType) { return false; }
    virtual bool IsOpenAppLoaded(AdditionAdsType) { return false; }
    // 6 % of the screen height in pixels.
    virtual float GetHeightBanner(AdditionAdsType, bool isCollapsible);
    virtual float GetWidthBanner(AdditionAdsType, bool) { return -1; }
    virtual bool IsInterstitialCanShow(AdditionAdsType) { return false; }
    virtual bool IsRewardVideoCanShow(AdditionAdsType) { return false; }
};

}  // namespace game
