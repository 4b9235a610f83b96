// Simulation settings from the configuration: each good key applies, a bad one keeps its default
// with a log line naming where it is.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"
#include "sdk/ads/AdSimulationSettings.h"
#include "sdk/ads/SimulatedAds.h"

namespace sdk_test {
namespace {

// Feeds JSON to the ad simulation settings by two routes with different rules for bad input.
// AdSimulationSettingsFrom reads one network's section of a config, keeps the default for a bad
// key, logs where it is and still applies the good keys beside it. Apply takes a change as a
// whole, and throws without applying any of it when one value is bad.
TEST(AdSimulationSettingsTest, ConfigKeysApplyOneByOneAndABadOneKeepsItsDefault) {
    engine::AppConfig config(nlohmann::json::parse(R"({"adSimulation": {
        "applovin": {"fill": "nope", "loadSeconds": 2, "error": "NetworkTimeout", "reward": "close",
                     "revenueUsd": {"Interstitial": 0.5}},
        "admob": 7}})"));
    engine::log::Capture log;
    sdk::AdSimulationSettings applovin = sdk::AdSimulationSettingsFrom(config, "applovin");
    EXPECT_TRUE(applovin.fill);
    EXPECT_DOUBLE_EQ(applovin.loadSeconds, 2);
    EXPECT_EQ(applovin.error, sdk::AdErrorCode::NetworkTimeout);
    EXPECT_EQ(applovin.reward, sdk::RewardOutcome::Close);
    EXPECT_DOUBLE_EQ(applovin.RevenueOf(sdk::AdFormat::Interstitial), 0.5);
    // Only Interstitial is given in the config, so the other formats must keep their default
    // revenue and not drop out of the table.
    EXPECT_DOUBLE_EQ(applovin.RevenueOf(sdk::AdFormat::Banner),
                     sdk::AdSimulationSettings{}.RevenueOf(sdk::AdFormat::Banner));
    EXPECT_TRUE(log.Contains("adSimulation.applovin")) << log.text();
    EXPECT_TRUE(log.Contains("\"fill\" must be true or false")) << log.text();

    sdk::AdSimulationSettings admob = sdk::AdSimulationSettingsFrom(config, "admob");
    // A section that is no object leaves all defaults; comparing the JSON forms checks every key
    // they write at once.
    EXPECT_EQ(admob.ToJson(), sdk::AdSimulationSettings{}.ToJson());
    EXPECT_TRUE(log.Contains("adSimulation.admob must be an object")) << log.text();
}

TEST(AdSimulationSettingsTest, DisplayErrorIsSetAndClearedByName) {
    sdk::AdSimulationSettings s;
    s.Apply(nlohmann::json::parse(R"({"displayError": "NetworkError"})"));
    EXPECT_TRUE(s.displayFails);
    EXPECT_EQ(s.displayError, sdk::AdErrorCode::NetworkError);
    EXPECT_EQ(s.ToJson()["displayError"], "NetworkError");
    s.Apply(nlohmann::json::parse(R"({"displayError": ""})"));
    EXPECT_FALSE(s.displayFails);
    // "fill" is valid here and differs from the current value, so it would show if the change were
    // applied in part.
    EXPECT_THROW(s.Apply(nlohmann::json::parse(R"({"displayError": "Later", "fill": false})")),
                 std::invalid_argument);
    EXPECT_TRUE(s.fill) << "a refused change leaves everything as it was";
}

}  // namespace
}  // namespace sdk_test
