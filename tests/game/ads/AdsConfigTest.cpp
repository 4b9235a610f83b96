/*
 * Checks how the ad unit tables are read from the configuration's "/ads" section, which id formats
 * are accepted, and how a bad value is reported. A test loads either the section alone or a whole
 * configuration with an override file on top, then queries the static tables or catches the
 * ContentError. Those tables are shared by the whole process, so the fixture loads a null value
 * after each test. A rejected section must leave the previously loaded tables usable.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/platform/AppConfig.h"
#include "game/ads/AdsConfig.h"
#include "support/TempFolder.h"

using game::AdditionAdsType;
using game::AdsConfig;
using game::AdsNetwork;
using game::AdsType;
using nlohmann::json;

namespace {

class AdsConfigTest : public ::testing::Test {
  protected:
    void TearDown() override { AdsConfig::Load(nullptr); }
    static json Packaged() {
        // The section is returned by value, so a caller can alter its copy without touching the
        // file or another case. The result of Find is dereferenced unchecked: the packaged file
        // must have an "/ads" section.
        return *engine::AppConfig::Load(engine::AppConfig::PackagedPath()).Find("/ads");
    }
};

TEST_F(AdsConfigTest, ThePackagedConfigurationListsEveryUnitTheAdaptersAskFor) {
    AdsConfig::Load(Packaged());
    for (AdsType type : {AdsType::Banner, AdsType::Interstitial, AdsType::RewardVideo, AdsType::OpenAd,
                         AdsType::MRecBanner}) {
        auto id = AdsConfig::GetIdAds(AdsNetwork::Applovin, type, AdditionAdsType::General);
        // An assertion rather than an expectation, because the id is dereferenced on the next
        // line.
        ASSERT_TRUE(id) << static_cast<int>(type);
        EXPECT_TRUE(AdsConfig::IsMaxUnitId(*id)) << *id;
        // GetIdAds answers for one platform only, so the iOS table is checked separately, for the
        // presence of the key.
        EXPECT_TRUE(AdsConfig::AdsKeyIOS().contains({AdsNetwork::Applovin, type, AdditionAdsType::General}));
    }
    for (AdsType type : {AdsType::CollapBanner, AdsType::NativeAds}) {
        auto id = AdsConfig::GetIdAds(AdsNetwork::Admob, type, AdditionAdsType::General);
        ASSERT_TRUE(id);
        EXPECT_TRUE(AdsConfig::IsAdmobUnitId(*id)) << *id;
    }
    EXPECT_EQ(AdsConfig::MaxSdkKey().size(), 86u);
    EXPECT_TRUE(AdsConfig::IsAdmobAppId(AdsConfig::AdmobAppIdAndroid()));
    EXPECT_TRUE(AdsConfig::IsAdmobAppId(AdsConfig::AdmobAppIdIOS()));
    // A pair without a row gives an empty result, not the id of another network or format.
    EXPECT_FALSE(AdsConfig::GetIdAds(AdsNetwork::Admob, AdsType::Interstitial, AdditionAdsType::General));
}

TEST_F(AdsConfigTest, IdFormatsAreAdmobsAndMaxsPublishedOnes) {
    // Sixteen lower-case hex digits; the two rejected ids differ only in case and in being one
    // digit short.
    EXPECT_TRUE(AdsConfig::IsMaxUnitId("0123456789abcdef"));
    EXPECT_FALSE(AdsConfig::IsMaxUnitId("0123456789ABCDEF"));
    EXPECT_FALSE(AdsConfig::IsMaxUnitId("0123456789abcde"));
    EXPECT_TRUE(AdsConfig::IsAdmobUnitId("ca-app-pub-3940256099942544/6300978111"));
    // The separator tells the two kinds of AdMob id apart: a slash for an ad unit, a tilde for an
    // app. The next line fails on its publisher number, 15 digits instead of 16.
    EXPECT_FALSE(AdsConfig::IsAdmobUnitId("ca-app-pub-3940256099942544~6300978111"));
    EXPECT_FALSE(AdsConfig::IsAdmobUnitId("ca-app-pub-394025609994254/6300978111"));
    EXPECT_TRUE(AdsConfig::IsAdmobAppId("ca-app-pub-3940256099942544~3347511713"));
    EXPECT_FALSE(AdsConfig::IsAdmobAppId("ca-app-pub-3940256099942544/3347511713"));
    // 80 letters and 6 more characters make the required 86, and show that dash and underscore are
    // allowed. Below, 85 is too short, while 85 plus "!" has the right length but a forbidden
    // character.
    EXPECT_TRUE(AdsConfig::IsMaxSdkKey(std::string(80, 'a') + "-_0Z9x"));
    EXPECT_FALSE(AdsConfig::IsMaxSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(AdsConfig::IsMaxSdkKey(std::string(85, 'a') + "!"));
}

// Each fault names the file and the JSON path of the bad value, and leaves the tables as they were.
TEST_F(AdsConfigTest, ABadSectionIsAContentErrorAtItsPath) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        std::string path;
    };
    // The path points at the offending element itself. For the repeated row that is the appended
    // copy: the packaged list has seven rows, 0 to 6, so the duplicate is reported at index 7, not
    // at row 0.
    const std::vector<Case> cases = {
        {"a MAX id in upper case", [](json& a) { a["AdsKeyAndroid"][1]["id"] = "0FA4E00000000012"; },
         "/ads/AdsKeyAndroid/1/id"},
        {"an AdMob id with the app separator",
         [](json& a) { a["AdsKeyIOS"][5]["id"] = "ca-app-pub-0000000000000000~0000002001"; },
         "/ads/AdsKeyIOS/5/id"},
        {"an unknown format", [](json& a) { a["AdsKeyAndroid"][0]["format"] = "Video"; },
         "/ads/AdsKeyAndroid/0/format"},
        {"a missing network", [](json& a) { a["AdsKeyAndroid"][2].erase("network"); },
         "/ads/AdsKeyAndroid/2/network"},
        {"a repeated row", [](json& a) { a["AdsKeyAndroid"].push_back(a["AdsKeyAndroid"][0]); },
         "/ads/AdsKeyAndroid/7"},
        {"a short SDK key", [](json& a) { a["maxSdkKey"] = "abc"; }, "/ads/maxSdkKey"},
        {"no app id", [](json& a) { a.erase("admobAppIdIOS"); }, "/ads/admobAppIdIOS"},
        {"rows that are not a list", [](json& a) { a["AdsKeyAndroid"] = json::object(); },
         "/ads/AdsKeyAndroid"},
    };
    // Loaded once before the faults, so that the lookup at the end of each round has earlier
    // tables to find.
    AdsConfig::Load(Packaged());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json ads = Packaged();
        c.spoil(ads);
        try {
            AdsConfig::Load(ads);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file, AdsConfig::kConfigFile);
            EXPECT_EQ(e.path, c.path) << e.what();
        }
        // Still answered from the load before the loop, which holds only if Load changes nothing
        // until the whole section has passed.
        EXPECT_TRUE(AdsConfig::GetIdAds(AdsNetwork::Applovin, AdsType::Banner, AdditionAdsType::General));
    }
}

TEST_F(AdsConfigTest, AnErrorInAnOverrideNamesThatFileAndAWrongTypeIsNotCalledMissing) {
    struct Case {
        const char* what;
        const char* override;
        std::string path;
        const char* says;
    };
    // The second row also has a bad id, yet the error expected is the network's, so the network is
    // checked before the id. In the third the network is valid and the check gets as far as the
    // id.
    const Case cases[] = {
        {"an SDK key that is a number", R"({"ads": {"maxSdkKey": 5}})", "/ads/maxSdkKey", "wrong type"},
        {"a network that is a number",
         R"({"ads": {"AdsKeyIOS": [{"network": 1, "format": "Banner", "placement": "General", "id": "x"}]}})",
         "/ads/AdsKeyIOS/0/network", "wrong type"},
        {"a bad id in a list the override replaced",
         R"({"ads": {"AdsKeyIOS": [{"network": "Applovin", "format": "Banner", "placement": "General", "id": "x"}]}})",
         "/ads/AdsKeyIOS/0/id", "is not"},
    };
    testing_support::TempFolder folder;
    const auto file = folder / "override.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::WriteFile(file, c.override);
        const auto config = engine::AppConfig::Load(engine::AppConfig::PackagedPath(), file);
        try {
            // Takes the whole configuration instead of the bare section, since only that knows
            // which file each value came from.
            AdsConfig::LoadFrom(config);
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file, file.string());
            EXPECT_EQ(e.path, c.path);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // A value of the wrong type is present, so calling it missing would send the reader
            // looking for the wrong fault.
            EXPECT_EQ(std::string(e.what()).find("missing"), std::string::npos) << e.what();
        }
    }
    // Values the override leaves alone are the packaged file's.
    testing_support::WriteFile(file, R"({"app": {"packageId": "x"}})");
    const auto config = engine::AppConfig::Load(engine::AppConfig::PackagedPath(), file);
    EXPECT_EQ(config.FileOf("/ads/maxSdkKey"), engine::AppConfig::PackagedPath().string());
    EXPECT_EQ(config.FileOf("/app/packageId"), file.string());
}

}  // namespace
