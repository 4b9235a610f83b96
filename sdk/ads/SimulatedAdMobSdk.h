// SimulatedAdMobSdk: AdMobSdk on this machine, on a SimulatedAdNetwork: banner views
// (SimulatedBannerView, collapsible when asked with the "collapsible" extra and the settings allow)
// and native ads (SimulatedNativeAd) whose impressions and taps it watches each frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "sdk/ads/AdMobSdk.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace engine {
class GameObject;
}

namespace sdk {

class SimulatedNativeAd;

class SimulatedAdMobSdk final : public AdMobSdk {
  public:
    explicit SimulatedAdMobSdk(SimulatedAdNetwork& network);
    ~SimulatedAdMobSdk() override;

    void Initialize(std::function<void()> done) override;
    bool IsInitialized() const override { return initialized_; }
    void SetAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdViewPosition position) override;
    AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const override;
    void LoadNativeAd(const std::string& adUnitId, const AdRequest& request,
                      NativeAdLoadListener listener) override;

    // Once per frame: native impressions.
    void Poll();

    SimulatedAdNetwork& network() { return network_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    // Makes `object` report its taps to whichever native ad registered it last.
    void TrackTaps(engine::GameObject* object, const std::shared_ptr<SimulatedNativeAd>& ad);

  private:
    struct Tracked {
        engine::WeakRef<engine::GameObject> object;
        std::weak_ptr<SimulatedNativeAd> ad;
    };
    void OnTap(engine::GameObject* object);

    SimulatedAdNetwork& network_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    bool initializing_ = false;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
    std::vector<std::weak_ptr<SimulatedNativeAd>> nativeAds_;
    std::map<const engine::GameObject*, Tracked> tracked_;
};

}  // namespace sdk
