/*
 * Checks what event and ad revenue calls become once they reach the analytics services. Each test
 * calls static AnalyticsLogMgr methods and then reads back the JSON held by the fixture's
 * AnalyticsServices object. Events and revenue records are separate lists, so the revenue tests
 * call both the Firebase and the Adjust method and look at each list. The static calls take no
 * services argument, so the fixture's object has to be alive while they run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/AnalyticsLogMgr.h"
#include "sdk/ads/AdImpression.h"
#include "sdk/ads/AdValue.h"
#include "sdk/analytics/AnalyticsServices.h"

using game::AnalyticsLogMgr;

namespace {

// The run's services, kept in memory: what the game sends is what they hold.
class AnalyticsLogMgrTest : public ::testing::Test {
  protected:
    sdk::AnalyticsServices services{sdk::AnalyticsSettings{}, nullptr};

    // Returns a copy of the newest event; at least one must have been logged, because back() on an
    // empty array is undefined.
    nlohmann::json LastEvent() const { return services.events().back(); }
};

TEST_F(AnalyticsLogMgrTest, TextPairsBecomeTextParametersInOrder) {
    AnalyticsLogMgr::FireBaseLogEvent("Enter Gamne");
    AnalyticsLogMgr::FireBaseLogEvent("PlayMiniGame", {{"GameType", "Audition"}, {"Level", "3"}});
    const std::vector<AnalyticsLogMgr::TextPair> pairs = {{"Type", "Gym"}};
    AnalyticsLogMgr::FireBaseLogEvent("PlayMode", pairs);

    const nlohmann::json& events = services.events();
    // Stops here on a wrong count, so the indexing below cannot run past the end.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "Enter Gamne");
    EXPECT_TRUE(events[0]["params"].empty());
    EXPECT_EQ(events[1]["name"], "PlayMiniGame");
    // Parameters are an array of name/value objects, which makes their order part of the
    // comparison, and "3" has to stay text.
    EXPECT_EQ(events[1]["params"], nlohmann::json::parse(R"([{"name": "GameType", "value": "Audition"},
                                                              {"name": "Level", "value": "3"}])"));
    EXPECT_EQ(events[2]["params"], nlohmann::json::parse(R"([{"name": "Type", "value": "Gym"}])"));
}

TEST_F(AnalyticsLogMgrTest, AnAdmobPaidValueIsMicrosInItsOwnCurrency) {
    // 1500 micros are 1500 / 1,000,000 = 0.0015 euros.
    AnalyticsLogMgr::AdjustTrackRevenue(sdk::AdValue{1500, "EUR"});
    AnalyticsLogMgr::FirebaseTrackRevenue(sdk::AdValue{1500, "EUR"}, game::AdsType::NativeAds,
                                          "ca-app-pub-1/2");
    const nlohmann::json& record = services.revenues().back();
    EXPECT_EQ(record["source"], "admob_sdk");
    EXPECT_NEAR(record["revenue"].get<double>(), 0.0015, 1e-9);
    EXPECT_EQ(record["currency"], "EUR");
    const nlohmann::json params = LastEvent()["params"];
    EXPECT_EQ(LastEvent()["name"], "ad_impression");
    // Parameters are read by position: 3 is the format, 4 the value and 5 the currency.
    EXPECT_NEAR(params[4]["value"].get<double>(), 0.0015, 1e-12);
    EXPECT_EQ(params[5]["value"], "EUR");
    EXPECT_EQ(params[3]["value"], "NativeAds");
}

TEST_F(AnalyticsLogMgrTest, AMaxImpressionAlwaysReportsDollars) {
    sdk::AdImpression impression;
    impression.networkName = "Mintegral";
    impression.adUnitId = "0fa4e00000000012";
    impression.placement = "home";
    impression.formatLabel = "REWARDED";
    // Already a whole amount: unlike the AdValue above, 0.02 is reported without dividing by a
    // million.
    impression.revenue = 0.02;
    AnalyticsLogMgr::FirebaseTrackRevenue(impression);
    // Runs after the Firebase call, so LastEvent() below still finds the ad impression only if
    // this adds no event.
    AnalyticsLogMgr::AdjustTrackRevenue(impression);
    EXPECT_EQ(LastEvent()["params"], nlohmann::json::parse(R"([
        {"name": "ad_platform", "value": "AppLovin"}, {"name": "ad_source", "value": "Mintegral"},
        {"name": "ad_unit_name", "value": "0fa4e00000000012"}, {"name": "ad_format", "value": "REWARDED"},
        {"name": "value", "value": 0.02}, {"name": "currency", "value": "USD"}])"));
    const nlohmann::json& record = services.revenues().back();
    EXPECT_EQ(record["source"], "applovin_max_sdk");
    EXPECT_EQ(record["currency"], "USD");
    EXPECT_EQ(record["network"], "Mintegral");
    EXPECT_EQ(record["placement"], "home");
}

}  // namespace
