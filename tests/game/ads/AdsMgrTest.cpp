/*
 * Drives the ads manager over both networks and checks what comes out at the fake SDKs: which
 * shows pass, what the readiness calls answer, and when the collapsible banner and the native
 * refresh act. A test starts the networks it needs, sets remote values, moves the clock frame by
 * frame and compares recorded calls. Remote values set midway count from the next request on, so
 * their order among the steps matters. Times are multiples of the 0.125 s step, which a float
 * holds exactly, so stamps can be compared for equality.
 */
#include <gtest/gtest.h>

#include "AdsTestWorld.h"
#include "engine/ui/Text.h"
#include "game/core/EnumText.h"

using game::AdditionAdsType;
using game::AdsNetwork;
using game::AdsType;
using game::TimeMgr;
using sdk::AdFormat;

namespace {

constexpr AdditionAdsType kGeneral = AdditionAdsType::General;

class AdsMgrTest : public ads_testing::AdsTestWorld {
  protected:
    // The two values stay in force until the test ends or sets them again, so checks that need ads
    // on have to come first.
    void TurnAdsOff() {
        SetRemote("IsOffAds", true);
        SetRemote("VersionGameOffAds", std::string(engine::Application::version()));
    }
};

// What ShowAds reaches at the SDK per format, with ads on and with ads switched off remotely.
TEST_F(AdsMgrTest, TheAdsOffGateDropsEveryShowButTheRewardedVideoAndTheCollapsibleBanner) {
    StartApplovin();
    StartAdmob();
    // banner() takes the newest view, so StartAdmob must already have created one. The fake raises
    // no load event of its own, hence the manual call.
    admob.banner().listener.onAdLoaded();
    struct Case {
        AdsNetwork network;
        AdsType type;
        bool shownWhenOff;
        // Gives a running total since the start of the test, not the count for one show, so the
        // loop compares it before and after.
        std::function<size_t()> shows;
    };
    const std::vector<Case> cases = {
        {AdsNetwork::Applovin, AdsType::Banner, false,
         [&] { return max.Count("ShowBanner " + MaxUnit(AdsType::Banner)); }},
        {AdsNetwork::Applovin, AdsType::Interstitial, false,
         [&] { return max.Count("ShowInterstitial " + MaxUnit(AdsType::Interstitial)); }},
        {AdsNetwork::Applovin, AdsType::RewardVideo, true,
         [&] { return max.Count("ShowRewardedAd " + MaxUnit(AdsType::RewardVideo)); }},
        {AdsNetwork::Applovin, AdsType::OpenAd, false,
         [&] { return max.Count("ShowAppOpenAd " + MaxUnit(AdsType::OpenAd)); }},
        {AdsNetwork::Applovin, AdsType::MRecBanner, false,
         [&] { return max.Count("ShowMRec " + MaxUnit(AdsType::MRecBanner)); }},
        {AdsNetwork::Admob, AdsType::CollapBanner, true,
         [&] {
             // The fake banner view records its show without a unit id, so this total covers every
             // AdMob banner view of the test.
             return static_cast<size_t>(std::count(admob.calls.begin(), admob.calls.end(), "BannerShow"));
         }},
    };
    for (bool off : {false, true}) {
        if (off) TurnAdsOff();
        for (const Case& c : cases) {
            SCOPED_TRACE(game::EnumToString(c.type) + (off ? " with ads off" : " with ads on"));
            // Takes the interstitial interval out of the result: the time elapsed since the lowest
            // float exceeds any delay, so a count of 0 comes from the switch and not from the
            // timer.
            TimeMgr::lastTimeShowInter = std::numeric_limits<float>::lowest();
            const size_t before = c.shows();
            ads().ShowAds(c.network, c.type, kGeneral);
            // For the interstitial the total goes from 0 to 1 with ads on (difference 1) and stays
            // at 1 with ads off (difference 0).
            EXPECT_EQ(c.shows() - before, (!off || c.shownWhenOff) ? 1u : 0u);
            // Close what went full screen, and have the next one ready.
            for (AdFormat f : {AdFormat::Interstitial, AdFormat::RewardVideo, AdFormat::OpenAd}) {
                const std::string unit = MaxUnit(f == AdFormat::Interstitial  ? AdsType::Interstitial
                                                 : f == AdFormat::RewardVideo ? AdsType::RewardVideo
                                                                              : AdsType::OpenAd);
                // The fake drops a unit from `ready` when it is shown, so a missing unit marks the
                // ad now on screen. Hidden lets the game clock run again, and Loaded makes the
                // unit available to the next round.
                if (!max.ready.contains(unit)) {
                    max.Hidden(f, unit);
                    max.Loaded(f, unit);
                }
            }
        }
    }
    // Both units were loaded earlier, so the false answers come from the remote switch, which is
    // still on after the second round.
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::MRecBanner, kGeneral));
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial, kGeneral));
    EXPECT_EQ(world.clock().timeScale, 1.0f) << "every full-screen ad that showed has closed";
}

TEST_F(AdsMgrTest, ReadinessIsRoutedPerFormatAndFormatsWithoutAReadinessTestAnswerFalse) {
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial, kGeneral))
        << "before InitAds";
    StartApplovin();
    EXPECT_TRUE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner, kGeneral));
    EXPECT_TRUE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial, kGeneral));
    EXPECT_TRUE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral));
    EXPECT_TRUE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::MRecBanner, kGeneral));
    // StartApplovin did load this unit and the fake reports it as ready, so the false shows that
    // the manager does not pass the question on for this format.
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::OpenAd, kGeneral));
    EXPECT_FALSE(ads().CheckAdsLoaded(AdsNetwork::Admob, AdsType::NativeAds, kGeneral));
    EXPECT_TRUE(ads().IsAdsCanShow(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral));
    // Loaded and showable are separate answers: the rectangle counts as loaded above and still
    // cannot be shown by this test.
    EXPECT_FALSE(ads().IsAdsCanShow(AdsNetwork::Applovin, AdsType::MRecBanner, kGeneral));

    // OpenAd and NativeAds have nothing to request; a show of NativeAds does nothing either.
    const size_t calls = max.calls.size() + admob.calls.size();
    ads().RequestAds(AdsNetwork::Applovin, AdsType::OpenAd);
    ads().RequestAds(AdsNetwork::Admob, AdsType::NativeAds);
    ads().ShowAds(AdsNetwork::Applovin, AdsType::NativeAds);
    ads().ShowAds(AdsNetwork::Admob, AdsType::NativeAds);
    EXPECT_EQ(max.calls.size() + admob.calls.size(), calls);
    // A request that must reach the SDK, to prove that the unchanged total above is not just a
    // dead path.
    ads().RequestAds(AdsNetwork::Applovin, AdsType::Interstitial);
    EXPECT_EQ(max.calls.back(), "LoadInterstitial " + MaxUnit(AdsType::Interstitial));
}

TEST_F(AdsMgrTest, TheCollapsibleRuleNeedsStrictlyMoreThanItsDelayAndAlwaysMovesItsStamp) {
    StartApplovin();
    StartAdmob();
    const std::string banner = "ShowBanner " + MaxUnit(AdsType::Banner);
    // Start-up may already have made a view, so later counts are taken relative to this one.
    const size_t bannersAtStart = admob.banners.size();
    RunUntilGameTime(10);
    ads().RequestCollapAndShowBannerMax();
    ads().RequestCollapAndShowBannerMax();  // same frame: 0 elapsed is not more than 0
    EXPECT_EQ(admob.banners.size(), bannersAtStart + 1);
    EXPECT_EQ(max.Count(banner), 1u);
    EXPECT_EQ(TimeMgr::lastTimeShowCollapsible, 10.0f);

    SetRemote("CollapsibleDelay", 5.0);
    RunUntilGameTime(15);
    ads().RequestCollapAndShowBannerMax();
    EXPECT_EQ(max.Count(banner), 1u) << "5 s is not more than 5 s";
    // The refused call at 15 left the stamp at 10: 15.125 - 10 = 5.125 is more than 5. Had it
    // moved the stamp to 15, only 0.125 would have passed here.
    RunUntilGameTime(15.125);
    ads().RequestCollapAndShowBannerMax();
    EXPECT_EQ(max.Count(banner), 2u);
    EXPECT_EQ(admob.banners.size(), bannersAtStart + 2);

    // At 30 the delay is long over (30 - 15.125 = 14.875), so only these two switches hold the
    // banners back.
    SetRemote("TurnOffBannerAdmob", true);
    SetRemote("OffBannerMax", true);
    RunUntilGameTime(30);
    ads().RequestCollapAndShowBannerMax();
    EXPECT_EQ(max.Count(banner), 2u);
    EXPECT_EQ(admob.banners.size(), bannersAtStart + 2);
    EXPECT_EQ(TimeMgr::lastTimeShowCollapsible, 30.0f) << "the stamp moves with both switched off";
}

TEST_F(AdsMgrTest, TheNativeRefreshFillsTheHolderAfterHalfASecondThenEveryPeriodOfGameTime) {
    SetRemote("TimeRefreshNativeAds", 10.0);
    StartAdmob();
    ads().AutoRefreshNativeAds();
    // Three frames of 0.125 s; the fourth, below, completes the half second.
    Run(0.375);
    EXPECT_TRUE(admob.nativeLoads.empty());
    Run(0.125);
    ASSERT_EQ(admob.nativeLoads.size(), 1u);

    auto ad = std::make_shared<ads_testing::FakeNativeAd>(Unit(AdsNetwork::Admob, AdsType::NativeAds));
    admob.nativeLoads[0].onNativeAdLoaded(ad);
    engine::GameObject* holder = root->popupMgr->goNativeHeader;
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(world.Find("native_txt_headline")->GetComponent<engine::Text>()->text, "headline");
    EXPECT_EQ(world.Find("native_txt_cta")->GetComponent<engine::Text>()->text, "Install");
    // Comparing the vectors checks the order too. The fake lists a part only when it gets a
    // non-null object, so the six children were found, although its icon and logo images are null.
    EXPECT_EQ(ad->registered,
              (std::vector<std::string>{"icon", "body", "headline", "adchoices", "advertiser", "cta"}));

    world.SetTimeScale(0);  // a paused game holds the refresh
    // Run counts real time, so it ends even though game time stands still.
    Run(20);
    EXPECT_EQ(admob.nativeLoads.size(), 1u);
    world.SetTimeScale(1);
    Run(9.875);
    EXPECT_EQ(admob.nativeLoads.size(), 1u);
    Run(0.125);
    EXPECT_EQ(admob.nativeLoads.size(), 2u);
    Run(10);
    EXPECT_EQ(admob.nativeLoads.size(), 3u);

    ads().RemoveNativeAds();
    EXPECT_FALSE(holder->activeSelf());
    // Three periods long, so a refresh that survived the removal would show.
    Run(30);
    EXPECT_EQ(admob.nativeLoads.size(), 3u);
}

TEST_F(AdsMgrTest, NativeAdsAreNotRequestedWhileSwitchedOffOrBeforeTheSdkIsReady) {
    ads().RequestNativeAds(root->popupMgr->goNativeHeader);
    EXPECT_TRUE(admob.nativeLoads.empty()) << "before initialisation";
    StartAdmob();
    SetRemote("IsOffNativeAds", true);
    ads().RequestNativeAds(root->popupMgr->goNativeHeader);
    EXPECT_TRUE(admob.nativeLoads.empty());
    // Lifted again so that the ads-off switch alone has to stop the requests below.
    SetRemote("IsOffNativeAds", false);
    TurnAdsOff();
    ads().RequestNativeAds(root->popupMgr->goNativeHeader);
    ads().AutoRefreshNativeAds();
    // Longer than the half second after which the first refresh would load.
    Run(1);
    EXPECT_TRUE(admob.nativeLoads.empty());
}

}  // namespace
