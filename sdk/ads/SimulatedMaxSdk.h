// SimulatedMaxSdk: MaxSdk on this machine, on a SimulatedAdNetwork. Ads load after the network's
// loadSeconds and fill as its settings say; banners and medium rectangles are drawn by the
// AdOverlay ("AdBanner", "AdMRec") and load a fresh ad every bannerRefreshSeconds. Impressions are
// served by the "AppLovin" network in the impression records.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "sdk/ads/MaxSdk.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace engine {
class GameObject;
}

namespace sdk {

// Maps the per-format calls of the interface onto two shared mechanisms: load, ready and show for
// interstitial, rewarded and app-open ads, and create, show, hide and destroy for banners and
// rectangles. The format passed along is the sole difference between the public methods of a
// group.
class SimulatedMaxSdk final : public MaxSdk {
  public:
    static constexpr const char* kServingNetwork = "AppLovin";

    // The network is held by reference and used by the destructor, so it must outlive this object.
    explicit SimulatedMaxSdk(SimulatedAdNetwork& network) : network_(network) {}
    ~SimulatedMaxSdk() override;

    void SetSdkInitializedListener(std::function<void()> listener) override;
    void InitializeSdk() override;
    // True once the initialisation delay has passed, not as soon as InitializeSdk is called.
    bool IsInitialized() const override { return initialized_; }
    // Replaces the format's whole listener, so callbacks left empty in the new one stop being
    // reported.
    void SetListener(AdFormat format, MaxAdListener listener) override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override {
        LoadFullScreen(AdFormat::Interstitial, adUnitId);
    }
    // Turns false as soon as a show begins, so an ad needs a new load before it can be shown
    // again.
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) override {
        ShowFullScreen(AdFormat::Interstitial, adUnitId, placement);
    }
    void LoadRewardedAd(const std::string& adUnitId) override {
        LoadFullScreen(AdFormat::RewardVideo, adUnitId);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::RewardVideo, adUnitId);
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) override {
        ShowFullScreen(AdFormat::RewardVideo, adUnitId, placement);
    }
    void LoadAppOpenAd(const std::string& adUnitId) override { LoadFullScreen(AdFormat::OpenAd, adUnitId); }
    bool IsAppOpenAdReady(const std::string& adUnitId) const override {
        return IsReady(AdFormat::OpenAd, adUnitId);
    }
    void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {}) override {
        ShowFullScreen(AdFormat::OpenAd, adUnitId, placement);
    }

    float GetAdaptiveBannerHeight() const override;

    // The drawn banner or rectangle of a unit, null when none is on screen (tests).
    engine::GameObject* bannerView(const std::string& adUnitId) const {
        return ViewObject(AdFormat::Banner, adUnitId);
    }
    engine::GameObject* mrecView(const std::string& adUnitId) const {
        return ViewObject(AdFormat::MRecBanner, adUnitId);
    }

  private:
    using Key = std::pair<AdFormat, std::string>;
    // Both flags false means empty, loading means a request is running, and ready means an ad
    // waits to be shown. The two are not true together: a load is refused while either is set.
    struct FullScreenUnit {
        bool loading = false;
        bool ready = false;
    };
    // State of one banner or rectangle. It outlives the drawn object, which is replaced at each
    // successful load, so whatever must survive a refresh belongs here.
    struct AdView {
        AdViewPosition position = AdViewPosition::BottomCenter;
        engine::Color background = engine::Color::Black();
        // The wish of the last show or hide call, true for a new view, so an ad appears on loading
        // without an explicit show.
        bool visible = true;
        // Set by the first successful load and not cleared by later failures, as the earlier ad
        // stays up.
        bool loaded = false;
        // Belongs to the current ad and is reset when a new one loads; hiding and showing the same
        // ad does not earn again.
        bool impressionCounted = false;
        // Holds the running load or, after its result, the wait for the next one.
        SimulatedAdNetwork::TimerId timer = 0;
        // Weak because the world owns the object; it reads null before the first ad is drawn.
        engine::WeakRef<engine::GameObject> object;
    };

    AdImpression Info(AdFormat format, const std::string& unit, const std::string& placement = {},
                      double revenue = 0) const;
    MaxAdListener ListenerOf(AdFormat format) const;

    void LoadFullScreen(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void ShowFullScreen(AdFormat format, const std::string& unit, const std::string& placement);
    void FailLoadBeforeInit(AdFormat format, const std::string& unit);

    // Position is fixed here for the life of the view; moving a banner means destroying and
    // creating it again.
    void CreateView(AdFormat format, const std::string& unit, AdViewPosition position);
    void LoadView(const Key& key);
    // Runs for first loads and refreshes alike, and arms the next load itself, which keeps the
    // cycle going until the view is destroyed.
    void OnViewLoaded(const Key& key, const std::optional<AdError>& error);
    void SetViewVisible(AdFormat format, const std::string& unit, bool visible);
    void DestroyView(AdFormat format, const std::string& unit);
    // Expects the caller to have checked visibility; it tests just whether an ad is loaded and not
    // yet counted.
    void CountImpression(const Key& key, AdView& view);
    void CountImpressionSoon(const Key& key);
    engine::GameObject* ViewObject(AdFormat format, const std::string& unit) const;

    SimulatedAdNetwork& network_;
    // Stays true after initialisation completes; initialized_ is the flag that loads test.
    bool initializing_ = false;
    bool initialized_ = false;
    std::function<void()> initializedListener_;
    std::map<AdFormat, MaxAdListener> listeners_;
    std::map<Key, FullScreenUnit> fullScreen_;
    // An entry exists from create to destroy, whether or not an ad has loaded.
    std::map<Key, AdView> views_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // held weakly by the views' taps
};

}  // namespace sdk
