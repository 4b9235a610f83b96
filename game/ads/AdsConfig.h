// AdsConfig: the ad unit ids of each network, format and placement, the MAX SDK key and the AdMob
// application ids. They are the publisher's account values, so they live in the packaged
// configuration's "ads" section (assets/config/default.json, --config merges over it), never in code:
//
//   "ads": {
//     "maxSdkKey": "<86 letters, digits, - and _>",
//     "admobAppIdAndroid": "ca-app-pub-<16 digits>~<10 digits>",
//     "admobAppIdIOS": "ca-app-pub-<16 digits>~<10 digits>",
//     "AdsKeyAndroid": [{"network": "Applovin", "format": "Banner", "placement": "General",
//                        "id": "<16 lower-case hex digits>"},
//                       {"network": "Admob", "format": "CollapBanner", "placement": "General",
//                        "id": "ca-app-pub-<16 digits>/<10 digits>"}, ...],
//     "AdsKeyIOS": [ ...the same rows... ]
//   }
//
// Filled once per run by the ad facade before any request. A malformed id, an unknown name or a
// repeated row throws engine::ContentError naming the file and the JSON path. A missing section
// leaves every table empty: every request then fails with a log line. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>

#include "game/ads/AdditionAdsType.h"
#include "game/ads/AdsNetwork.h"
#include "game/ads/AdsType.h"

namespace engine {
class AppConfig;
}

namespace game {

class AdsConfig {
  public:
    using Key = std::tuple<AdsNetwork, AdsType, AdditionAdsType>;
    using Table = std::map<Key, std::string>;

    static constexpr const char* kConfigFile = "config/default.json";
    // Minimum gap in seconds between two rewarded videos: none.
    static constexpr float RewardVideo_Delay = 0;

    static const Table& AdsKeyAndroid() { return data().android; }
    static const Table& AdsKeyIOS() { return data().ios; }
    static const std::string& MaxSdkKey() { return data().maxSdkKey; }
    static const std::string& AdmobAppIdAndroid() { return data().admobAppIdAndroid; }
    static const std::string& AdmobAppIdIOS() { return data().admobAppIdIOS; }

    // The Android unit id of that row; empty when the configuration does not list it.
    static std::optional<std::string> GetIdAds(AdsNetwork network, AdsType type, AdditionAdsType variant);

    // Replaces every table with the "ads" section `ads` (null: all empty). `file` names the
    // configuration in errors; paths in them start at "/ads".
    static void Load(const nlohmann::json& ads, const std::string& file = kConfigFile);
    // `fileOf` names the file each value came from, for errors.
    static void Load(const nlohmann::json& ads, const std::function<std::string(const std::string&)>& fileOf);
    // The "ads" section of `config`; errors name the file that supplied the faulty value.
    static void LoadFrom(const engine::AppConfig& config);

    // Format checks, public for the tests that pin them.
    static bool IsMaxUnitId(const std::string& id);
    static bool IsAdmobUnitId(const std::string& id);
    static bool IsAdmobAppId(const std::string& id);
    static bool IsMaxSdkKey(const std::string& key);

  private:
    struct Data {
        Table android, ios;
        std::string maxSdkKey, admobAppIdAndroid, admobAppIdIOS;
    };
    static Data& data();
};

}  // namespace game
