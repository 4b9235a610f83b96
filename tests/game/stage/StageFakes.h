// Stand-ins the stage tests put behind the root's real façades: an AppLovin adapter that records
// what the game asks of it and answers as told, and a remote configuration with fixed values.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/ads/AdsMgr.h"
#include "game/ads/BaseAds.h"
#include "game/core/GameMgr.h"
#include "game/remoteconfig/FirebaseRemoteKey.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

namespace stage_test {

// Show calls append a name to shown and return at once. The interstitial's callback parameter is
// unnamed and dropped, so code waiting for the ad to close hears nothing. Both loaded flags start
// false; a test sets them before it expects an offer that depends on a loaded ad.
class RecordingApplovin : public game::BaseAds {
  public:
    RecordingApplovin() : BaseAds(game::AdsNetwork::Applovin) {}

    bool mrecLoaded = false;
    bool interstitialLoaded = false;
    bool grantReward = false;
    std::vector<std::string> shown;  // "Interstitial", "RewardVideo", "MRecBanner", ...

    void ShowInterstitial(game::AdditionAdsType, std::function<void()>) override {
        shown.push_back("Interstitial");
    }
    // The request is recorded whether or not it pays out. A granted reward runs inside this call,
    // so its effects are in place when the call returns. An empty callback is skipped because
    // invoking an empty std::function throws.
    void ShowRewardvideo(game::AdditionAdsType, std::function<void()> reward) override {
        shown.push_back("RewardVideo");
        if (grantReward && reward) reward();
    }
    void ShowBanner(game::AdditionAdsType) override { shown.push_back("Banner"); }
    bool IsMRecBannerLoaded(game::AdditionAdsType) override { return mrecLoaded; }
    bool IsInterstitialLoaded(game::AdditionAdsType) override { return interstitialLoaded; }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& s : shown) n += s == what;
        return n;
    }
};

class FixedRemoteConfig : public sdk::RemoteConfigService {
  public:
    // Overrides that win over defaults_. GetValue reads the map on each call, so a value set after
    // Install is returned by the next lookup.
    std::map<std::string, sdk::RemoteValue> values;
    void SetDefaults(sdk::RemoteValues defaults) override { defaults_ = std::move(defaults); }
    // Drops the callback, so a fetch does not complete and the service keeps answering from values
    // and defaults_.
    void FetchAsync(double, FetchCallback) override {}
    bool Activate() override { return false; }
    sdk::FetchStatus LastFetchStatus() const override { return sdk::FetchStatus::NoFetchYet; }
    std::optional<sdk::RemoteValue> GetValue(const std::string& key) const override {
        if (auto it = values.find(key); it != values.end()) return it->second;
        if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
        return std::nullopt;
    }
    // Copies the defaults first and then overwrites them, which gives the same precedence as
    // GetValue.
    sdk::RemoteValues GetAll() const override {
        sdk::RemoteValues all = defaults_;
        for (const auto& [k, v] : values) all[k] = v;
        return all;
    }

  private:
    sdk::RemoteValues defaults_;
};

// Puts the fakes behind the root; returns the adapter and the remote values for the test to steer.
struct FakeServices {
    // Not owned: the adapter is handed to the AdsMgr, so this pointer must not be used once that
    // manager is gone.
    RecordingApplovin* applovin = nullptr;
    std::shared_ptr<FixedRemoteConfig> remote;

    static FakeServices Install(game::GameMgr& root) {
        FakeServices f;
        f.remote = std::make_shared<FixedRemoteConfig>();
        root.remoteConfigMgr = std::make_unique<game::RemoteConfigMgr>(&root, f.remote);
        auto applovin = std::make_unique<RecordingApplovin>();
        // Taken before the move below, which leaves the local unique_ptr null.
        f.applovin = applovin.get();
        root.adsMgr = std::make_unique<game::AdsMgr>(&root, nullptr, std::move(applovin));
        return f;
    }
    void Set(game::FirebaseRemoteKey key, sdk::RemoteValue value) {
        remote->values[game::dictKeysFirebaseConfig().at(key).remoteKey] = std::move(value);
    }
};

}  // namespace stage_test
