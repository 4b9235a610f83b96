// Scriptable stand-ins for the two ad SDKs and the remote configuration service: every call is
// written to `calls` ("LoadInterstitial <unit>", ...) and every event is raised by the test itself,
// synchronously, through the listeners the adapter registered.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/ads/AdMobSdk.h"
#include "sdk/ads/MaxSdk.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

namespace ads_testing {

using Calls = std::vector<std::string>;

// Load calls are only written down; whether they succeed is up to the test, which answers with
// Loaded or LoadFailed. A show uses up the unit and raises nothing, so the test also decides when
// the ad closes and whether a reward comes first.
class FakeMaxSdk : public sdk::MaxSdk {
  public:
    Calls calls;
    // Empty until the adapter registers its listener. Calling it earlier throws
    // std::bad_function_call, so InitAds has to come before it.
    std::function<void()> initialized;
    // One listener per format, and a later registration replaces the earlier one. The event
    // methods look up with [], which adds an empty entry for an unregistered format, and their
    // null check then turns the event into a no-op.
    std::map<sdk::AdFormat, sdk::MaxAdListener> listeners;
    // The three full-screen formats share this set, so their unit ids must differ from one
    // another.
    std::set<std::string> ready;  // units with a loaded full-screen ad
    float adaptiveBannerHeight = 50;

    void SetSdkInitializedListener(std::function<void()> listener) override {
        initialized = std::move(listener);
    }
    // Does not raise the ready event; the test calls `initialized` when it wants start-up to go
    // on.
    void InitializeSdk() override { calls.push_back("InitializeSdk"); }
    // True from the beginning, even before the ready event, so this answer does not tell a test
    // how far start-up has come.
    bool IsInitialized() const override { return true; }
    void SetListener(sdk::AdFormat format, sdk::MaxAdListener listener) override {
        listeners[format] = std::move(listener);
    }
    void CreateBanner(const std::string& unit, sdk::AdViewPosition) override {
        calls.push_back("CreateBanner " + unit);
    }
    void SetBannerBackgroundColor(const std::string& unit, engine::Color) override {
        calls.push_back("SetBannerBackgroundColor " + unit);
    }
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }
    void DestroyBanner(const std::string& unit) override { calls.push_back("DestroyBanner " + unit); }
    void CreateMRec(const std::string& unit, sdk::AdViewPosition) override {
        calls.push_back("CreateMRec " + unit);
    }
    void ShowMRec(const std::string& unit) override { calls.push_back("ShowMRec " + unit); }
    void HideMRec(const std::string& unit) override { calls.push_back("HideMRec " + unit); }
    void DestroyMRec(const std::string& unit) override { calls.push_back("DestroyMRec " + unit); }
    // Leaves `ready` alone, so IsInterstitialReady stays false until the test raises Loaded.
    void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return ready.contains(unit); }
    void ShowInterstitial(const std::string& unit, const std::string&) override {
        Show("ShowInterstitial ", unit);
    }
    void LoadRewardedAd(const std::string& unit) override { calls.push_back("LoadRewardedAd " + unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.contains(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string&) override {
        Show("ShowRewardedAd ", unit);
    }
    void LoadAppOpenAd(const std::string& unit) override { calls.push_back("LoadAppOpenAd " + unit); }
    bool IsAppOpenAdReady(const std::string& unit) const override { return ready.contains(unit); }
    void ShowAppOpenAd(const std::string& unit, const std::string&) override { Show("ShowAppOpenAd ", unit); }
    float GetAdaptiveBannerHeight() const override { return adaptiveBannerHeight; }

    // Events, as the SDK would raise them for `unit`.
    void Loaded(sdk::AdFormat f, const std::string& unit) {
        // Banners and rectangles have no readiness query here, so only full-screen units are
        // entered. The insert comes before the listener call so that a handler which asks for
        // readiness or shows the ad at once finds it there.
        if (f != sdk::AdFormat::Banner && f != sdk::AdFormat::MRecBanner) ready.insert(unit);
        if (auto& h = listeners[f].onLoaded) h(unit, Info(f, unit));
    }
    void LoadFailed(sdk::AdFormat f, const std::string& unit,
                    sdk::AdErrorCode code = sdk::AdErrorCode::NoFill) {
        // Leaves `ready` as it was: a unit loaded earlier still counts as ready after a failure.
        if (auto& h = listeners[f].onLoadFailed) h(unit, sdk::AdError{code, ""});
    }
    // Does not touch `ready`, because the show call has already taken the unit out; the next
    // Loaded brings it back.
    void Hidden(sdk::AdFormat f, const std::string& unit) {
        if (auto& h = listeners[f].onHidden) h(unit, Info(f, unit));
    }
    void DisplayFailed(sdk::AdFormat f, const std::string& unit) {
        // The display failure carries both an error and the ad's details, and it arrives in place
        // of the hidden event, so a test raises one or the other for a show.
        if (auto& h = listeners[f].onDisplayFailed)
            h(unit, sdk::AdError{sdk::AdErrorCode::InternalError, ""}, Info(f, unit));
    }
    void Clicked(sdk::AdFormat f, const std::string& unit) {
        if (auto& h = listeners[f].onClicked) h(unit, Info(f, unit));
    }
    // Independent of Hidden: leaving it out plays a video closed early, and calling it before
    // Hidden plays one watched to the end.
    void Rewarded(const std::string& unit) {
        if (auto& h = listeners[sdk::AdFormat::RewardVideo].onRewardReceived)
            h(unit, sdk::AdReward{}, Info(sdk::AdFormat::RewardVideo, unit));
    }
    // Passes on the caller's record rather than one built by Info, which leaves revenue and
    // placement at their defaults.
    void RevenuePaid(sdk::AdFormat f, const std::string& unit, const sdk::AdImpression& impression) {
        if (auto& h = listeners[f].onRevenuePaid) h(unit, impression);
    }
    // Compares whole entries, so the unit has to be part of the text: after two loads of unit a
    // and one of unit b, "LoadInterstitial a" gives 2 and "LoadInterstitial" alone gives 0.
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

  private:
    // `what` must end in a space, as the unit is appended directly. The call is recorded even when
    // the unit was not ready, so a show without a loaded ad still turns up in the counts.
    void Show(const char* what, const std::string& unit) {
        calls.push_back(what + unit);
        ready.erase(unit);
    }
    static sdk::AdImpression Info(sdk::AdFormat f, const std::string& unit) {
        sdk::AdImpression info;
        info.networkName = "AppLovin";
        info.adUnitId = unit;
        info.format = f;
        return info;
    }
};

// A view whose load result, collapsible state and visibility the test can set or read directly. It
// raises no events; the test calls the members of `listener`.
class FakeBannerView : public sdk::BannerView {
  public:
    explicit FakeBannerView(std::string unit, Calls* calls) : unit_(std::move(unit)), calls_(calls) {}
    sdk::BannerViewListener listener;
    std::vector<sdk::AdRequest> requests;
    bool collapsible = true;
    // A new view starts out visible, so this flag alone does not prove that Show was called; the
    // recorded calls do.
    bool visible = true;
    bool destroyed = false;

    void SetListener(sdk::BannerViewListener l) override { listener = std::move(l); }
    // Kept in `requests` and not in the shared call list, so loads do not disturb counts or order
    // there.
    void LoadAd(const sdk::AdRequest& request) override { requests.push_back(request); }
    void Show() override {
        visible = true;
        calls_->push_back("BannerShow");
    }
    void Hide() override {
        visible = false;
        calls_->push_back("BannerHide");
    }
    // Only sets the flag. The fake SDK still holds the view, so a test can inspect it afterwards.
    void Destroy() override { destroyed = true; }
    bool IsCollapsible() const override { return collapsible; }
    float GetHeightInPixels() const override { return 131; }
    float GetWidthInPixels() const override { return 1080; }
    const std::string& adUnitId() const override { return unit_; }

  private:
    std::string unit_;
    // Points at the call list of the fake SDK that made the view, which puts view calls in one
    // sequence with SDK calls. That SDK object must outlive any use of the view.
    Calls* calls_;
};

// A native ad with fixed texts and no images, which notes the parts it was given in the order they
// came.
class FakeNativeAd : public sdk::NativeAd {
  public:
    explicit FakeNativeAd(std::string unit) : unit_(std::move(unit)) {}
    std::function<void(const sdk::AdValue&)> paid;
    // Counts registrations, so that setting the listener twice on one ad can be noticed although
    // only the last one is kept.
    int paidListenerSets = 0;
    std::vector<std::string> registered;

    engine::SpritePtr GetIconTexture() const override { return nullptr; }
    engine::SpritePtr GetAdChoicesLogoTexture() const override { return nullptr; }
    std::string GetBodyText() const override { return "body"; }
    std::string GetHeadlineText() const override { return "headline"; }
    std::string GetAdvertiserText() const override { return "advertiser"; }
    std::string GetCallToActionText() const override { return "Install"; }
    bool RegisterIconImageGameObject(engine::GameObject* o) override { return Register("icon", o); }
    bool RegisterAdChoicesLogoGameObject(engine::GameObject* o) override { return Register("adchoices", o); }
    bool RegisterBodyTextGameObject(engine::GameObject* o) override { return Register("body", o); }
    bool RegisterHeadlineTextGameObject(engine::GameObject* o) override { return Register("headline", o); }
    bool RegisterAdvertiserTextGameObject(engine::GameObject* o) override {
        return Register("advertiser", o);
    }
    bool RegisterCallToActionGameObject(engine::GameObject* o) override { return Register("cta", o); }
    void SetPaidListener(std::function<void(const sdk::AdValue&)> listener) override {
        ++paidListenerSets;
        paid = std::move(listener);
    }
    const std::string& adUnitId() const override { return unit_; }
    bool impressionRecorded() const override { return false; }
    // The impression, as the SDK reports it once per ad.
    void Pay(int64_t micros, const std::string& currency) {
        // Amounts are in millionths of the currency unit: 12500 micros are 0.0125. Before a
        // listener is set, this does nothing.
        if (paid) paid(sdk::AdValue{micros, currency});
    }

  private:
    bool Register(const std::string& what, engine::GameObject* o) {
        // A missing object is refused and leaves no trace in `registered`, so the list names only
        // parts that had a real object.
        if (!o) return false;
        registered.push_back(what);
        return true;
    }
    std::string unit_;
};

// Holds back what the real SDK would deliver later: the init callback until CompleteInit, and
// native ads until the test calls a stored listener.
class FakeAdMobSdk : public sdk::AdMobSdk {
  public:
    Calls calls;
    std::function<void()> initDone;
    std::vector<std::shared_ptr<FakeBannerView>> banners;
    // One entry per request, not removed when answered, so the size is the total number of loads
    // and an index picks the request to answer.
    std::vector<sdk::NativeAdLoadListener> nativeLoads;

    void Initialize(std::function<void()> done) override {
        calls.push_back("Initialize");
        initDone = std::move(done);
    }
    // Derived from the held callback: false between Initialize and CompleteInit, and true once
    // that callback has been taken out.
    bool IsInitialized() const override { return !initDone; }
    void SetAppPauseOnBackground(bool) override {}
    std::shared_ptr<sdk::BannerView> CreateBannerView(const std::string& unit, sdk::AdSize,
                                                      sdk::AdViewPosition) override {
        // Kept here as well as returned, so a view stays reachable for the test after the adapter
        // lets go of it.
        banners.push_back(std::make_shared<FakeBannerView>(unit, &calls));
        return banners.back();
    }
    sdk::AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int) const override {
        return {411, 62};
    }
    void LoadNativeAd(const std::string& unit, const sdk::AdRequest&,
                      sdk::NativeAdLoadListener listener) override {
        calls.push_back("LoadNativeAd " + unit);
        nativeLoads.push_back(std::move(listener));
    }
    void CompleteInit() {
        // The callback is moved out and the member cleared before the call, so that IsInitialized
        // already answers true inside it. The explicit null matters because a moved-from
        // std::function has no guaranteed state. A second CompleteInit finds nothing to run.
        auto done = std::move(initDone);
        initDone = nullptr;
        if (done) done();
    }
    // The newest view; at least one must exist, since back() on an empty vector is undefined.
    FakeBannerView& banner() { return *banners.back(); }
};

// Defaults with values set by the test over them; fetches only count.
class FakeRemoteConfig : public sdk::RemoteConfigService {
  public:
    sdk::RemoteValues defaults, values;
    int fetches = 0;

    void SetDefaults(sdk::RemoteValues d) override { defaults = std::move(d); }
    // The callback is dropped, so a fetch never completes and code waiting for it stays on the
    // values at hand.
    void FetchAsync(double, FetchCallback) override { ++fetches; }
    bool Activate() override { return false; }
    sdk::FetchStatus LastFetchStatus() const override { return sdk::FetchStatus::NoFetchYet; }
    std::optional<sdk::RemoteValue> GetValue(const std::string& key) const override {
        // A test value wins over a default of the same key; a key in neither gives nullopt, which
        // differs from a stored false or 0.
        if (auto it = values.find(key); it != values.end()) return it->second;
        if (auto it = defaults.find(key); it != defaults.end()) return it->second;
        return std::nullopt;
    }
    sdk::RemoteValues GetAll() const override {
        // Starts from a copy of the defaults and overwrites: defaults {a: 1, b: 2} with values {b:
        // 3} give {a: 1, b: 3}, in line with GetValue.
        sdk::RemoteValues all = defaults;
        for (const auto& [k, v] : values) all[k] = v;
        return all;
    }
};

}  // namespace ads_testing
