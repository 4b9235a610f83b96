/*
 * Drives the AdMob side of the ads manager against fakes: a test requests an ad, then fires the
 * listener callbacks itself, so loading, clicking, paying and collapsing happen exactly when the
 * test says. Results are read back from the fake banners, the MAX call log and the analytics
 * reports. The network has to be started before a request reaches it, and an accepted banner
 * request replaces the banner before it, so the tests fetch the current one again after asking.
 * The cause for leaving the game is static state, which a test resets when it needs a second
 * reading.
 */
#include <gtest/gtest.h>

#include <regex>

#include "AdsTestWorld.h"

using game::AdditionAdsType;
using game::AdsNetwork;
using game::AdsType;
using game::CauseLeaveGame;
using game::GeneralVariables;

namespace {

constexpr AdditionAdsType kGeneral = AdditionAdsType::General;

class AdmobTest : public ads_testing::AdsTestWorld {};

TEST_F(AdmobTest, TheCollapsibleBannerIsRequestedOnceTheSdkIsReadyWithItsExtras) {
    root->adsMgr->InitAds(AdsNetwork::Admob);
    // A request made this early must be neither lost nor doubled: once CompleteInit has run there
    // has to be exactly one banner, holding exactly one request.
    ads().RequestAds(AdsNetwork::Admob, AdsType::CollapBanner);
    EXPECT_TRUE(admob.banners.empty()) << "nothing before the SDK is ready";
    admob.CompleteInit();
    ASSERT_EQ(admob.banners.size(), 1u);
    EXPECT_EQ(admob.banner().adUnitId(), Unit(AdsNetwork::Admob, AdsType::CollapBanner));
    ASSERT_EQ(admob.banner().requests.size(), 1u);
    const sdk::AdRequest& request = admob.banner().requests[0];
    EXPECT_EQ(request.Extra("collapsible"), "bottom");
    // Kept as a copy, because the id is compared again after the next request has replaced this
    // banner.
    const std::string id = request.Extra("collapsible_request_id").value_or("");
    // The pattern is a lower-case version 4 UUID: the third group starts with 4, the fourth with
    // 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Admob, AdsType::CollapBanner, kGeneral));
    admob.banner().listener.onAdLoaded();
    EXPECT_TRUE(ads().CheckAdsLoaded(AdsNetwork::Admob, AdsType::CollapBanner, kGeneral));

    // A new request replaces the banner, with a fresh id.
    ads().RequestAds(AdsNetwork::Admob, AdsType::CollapBanner);
    ASSERT_EQ(admob.banners.size(), 2u);
    EXPECT_TRUE(admob.banners[0]->destroyed);
    EXPECT_NE(admob.banner().requests[0].Extra("collapsible_request_id"), id);
    // The first banner had loaded, but that must not count for its replacement, whose onAdLoaded
    // has not been called.
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Admob, AdsType::CollapBanner, kGeneral));

    SetRemote("TurnOffFomatCollapsible", true);
    ads().RequestAds(AdsNetwork::Admob, AdsType::CollapBanner);
    // With the flag on, the request carries neither the position nor the id, so it asks for an
    // ordinary banner.
    EXPECT_TRUE(admob.banner().requests[0].extras.empty());
}

TEST_F(AdmobTest, WhichBannerKeepsTheBottomEdgeDependsOnOffBannerMax) {
    StartApplovin();
    StartAdmob();
    const std::string maxBanner = "ShowBanner " + MaxUnit(AdsType::Banner);
    // The first two fields are the input, the last two the expected outcome. The first load hides
    // the banner only if OffBannerMax is off and the ad is not collapsible; collapsing hands the
    // edge to MAX whenever OffBannerMax is off, whatever the kind of ad.
    struct Case {
        bool offBannerMax;
        bool collapsible;
        bool hiddenOnFirstLoad;
        bool collapsingShowsMax;
    };
    for (const Case& c : {Case{false, false, true, true}, Case{false, true, false, true},
                          Case{true, false, false, false}, Case{true, true, false, false}}) {
        SCOPED_TRACE(std::string("OffBannerMax ") + (c.offBannerMax ? "on" : "off") +
                     (c.collapsible ? ", collapsible" : ", ordinary"));
        SetRemote("OffBannerMax", c.offBannerMax);
        ads().RequestAds(AdsNetwork::Admob, AdsType::CollapBanner);
        // Fetched after the request, since each round needs a new banner for its load to be a
        // first one.
        ads_testing::FakeBannerView& banner = admob.banner();
        banner.collapsible = c.collapsible;
        banner.listener.onAdLoaded();
        EXPECT_EQ(!banner.visible, c.hiddenOnFirstLoad);
        // Put back on screen by hand, as the first load may have hidden it; otherwise the second
        // load could not show that it leaves visibility alone.
        banner.visible = true;
        banner.listener.onAdLoaded();  // a later load never hides it
        EXPECT_TRUE(banner.visible);

        // The call log runs on through all four rounds, so only the difference tells what this
        // collapse added.
        const size_t maxShows = max.Count(maxBanner);
        banner.listener.onFullScreenContentClosed();
        EXPECT_EQ(!banner.visible, c.collapsingShowsMax);
        EXPECT_EQ(max.Count(maxBanner) - maxShows, c.collapsingShowsMax ? 1u : 0u);
    }
}

TEST_F(AdmobTest, ShowHideAndSizesFollowTheVariantsBanner) {
    EXPECT_EQ(ads().GetHeightBanner(AdsNetwork::Admob, kGeneral, true), -1) << "none requested yet";
    StartAdmob();
    // The last argument picks the variant: only the collapsible banner (true) exists here, so the
    // ordinary one still answers -1.
    EXPECT_EQ(ads().GetHeightBanner(AdsNetwork::Admob, kGeneral, false), -1);
    EXPECT_EQ(ads().GetHeightBanner(AdsNetwork::Admob, kGeneral, true), 131);
    EXPECT_EQ(ads().GetWidthBanner(AdsNetwork::Admob, kGeneral, true), 1080);
    ads().HideBanner(AdsNetwork::Admob, kGeneral, true);
    EXPECT_FALSE(admob.banner().visible);
    ads().ShowAds(AdsNetwork::Admob, AdsType::CollapBanner);
    EXPECT_TRUE(admob.banner().visible);

    root->remoteConfigMgr->Android_config.admob_show_banner = 0;
    // ShowAds has just left the banner visible, so it is hidden first; only then does staying
    // hidden prove that the second ShowAds did nothing.
    ads().HideBanner(AdsNetwork::Admob, kGeneral, true);
    ads().ShowAds(AdsNetwork::Admob, AdsType::CollapBanner);
    EXPECT_FALSE(admob.banner().visible) << "AdMob banners are shown only while admob_show_banner is 1";
    const size_t banners = admob.banners.size();
    ads().RequestAds(AdsNetwork::Admob, AdsType::CollapBanner);
    EXPECT_EQ(admob.banners.size(), banners);
}

TEST_F(AdmobTest, ClicksMarkTheGameAsLeftForAnAd) {
    StartAdmob();
    admob.banner().listener.onAdClicked();
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    // Reset so that the check at the end can pass only through the native ad's own click callback.
    GeneralVariables::causeLeaveGame = CauseLeaveGame::None;
    bool delivered = false;
    // Drops loads recorded during the start, so that entry 0 is the request made below.
    admob.nativeLoads.clear();
    root->adsMgr->Adapter(AdsNetwork::Admob)->RequestNativeAd([&](std::shared_ptr<sdk::NativeAd>) {
        delivered = true;
    });
    ASSERT_EQ(admob.nativeLoads.size(), 1u);
    admob.nativeLoads[0].onAdFailedToLoad(sdk::AdError{});
    EXPECT_FALSE(delivered) << "a failed load hands nothing over";
    admob.nativeLoads[0].onNativeAdClicked();
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
}

TEST_F(AdmobTest, EachNativeAdReportsEachImpressionOnceAttributionFirst) {
    StartAdmob();
    const std::string unit = Unit(AdsNetwork::Admob, AdsType::NativeAds);
    std::vector<std::shared_ptr<ads_testing::FakeNativeAd>> received;
    for (int i = 0; i < 2; ++i) {
        admobAds->RequestNativeAd([](std::shared_ptr<sdk::NativeAd>) {});
        auto ad = std::make_shared<ads_testing::FakeNativeAd>(unit);
        admob.nativeLoads.back().onNativeAdLoaded(ad);
        // Keeps the first ad alive after the adapter's _nativeAd has moved on to the second; its
        // payment must still be reported although it is no longer the current ad.
        received.push_back(ad);
        EXPECT_EQ(admobAds->_nativeAd, ad);
    }
    for (const auto& ad : received) EXPECT_EQ(ad->paidListenerSets, 1);
    received[0]->Pay(1500, "EUR");
    received[1]->Pay(2500, "USD");
    // One payment makes two reports, the attribution record and then the analytics event, so
    // reports[0] and reports[1] both belong to the 1500 EUR payment.
    ASSERT_EQ(analytics.Sequence(), (std::vector<std::string>{"revenue admob_sdk", "event ad_impression",
                                                              "revenue admob_sdk", "event ad_impression"}));

    const sdk::AdRevenueRecord& record = analytics.reports[0].record;
    // Paid values arrive in millionths of the currency unit: 1500 / 1,000,000 = 0.0015.
    EXPECT_NEAR(record.revenue, 0.0015, 1e-9);
    EXPECT_EQ(record.currency, "EUR");
    EXPECT_TRUE(record.network.empty() && record.adUnit.empty() && record.placement.empty());
    const auto& p = analytics.reports[1].parameters;
    ASSERT_EQ(p.size(), 6u);
    const std::vector<std::string> names = {"ad_platform", "ad_source", "ad_unit_name",
                                            "ad_format",   "value",     "currency"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(p[i].name, names[i]);
    EXPECT_EQ(std::get<std::string>(p[0].value), "GoogleAdMobSDK");
    EXPECT_EQ(std::get<std::string>(p[1].value), "Google AdMob");
    EXPECT_EQ(std::get<std::string>(p[2].value), unit);
    EXPECT_EQ(std::get<std::string>(p[3].value), "NativeAds");
    EXPECT_NEAR(std::get<double>(p[4].value), 0.0015, 1e-12);
    EXPECT_EQ(std::get<std::string>(p[5].value), "EUR");
}

TEST_F(AdmobTest, TheCollapsibleBannersRevenueNamesItsFormatAndUnit) {
    StartAdmob();
    // 40000 millionths make 0.04 JPY; the currency is passed on as it came, without conversion.
    admob.banner().listener.onAdPaid(sdk::AdValue{40000, "JPY"});
    ASSERT_EQ(analytics.Sequence(), (std::vector<std::string>{"revenue admob_sdk", "event ad_impression"}));
    const auto& p = analytics.reports[1].parameters;
    EXPECT_EQ(std::get<std::string>(p[2].value), Unit(AdsNetwork::Admob, AdsType::CollapBanner));
    EXPECT_EQ(std::get<std::string>(p[3].value), "CollapBanner");
    EXPECT_EQ(std::get<std::string>(p[5].value), "JPY");
    EXPECT_NEAR(analytics.reports[0].record.revenue, 0.04, 1e-9);
}

}  // namespace
