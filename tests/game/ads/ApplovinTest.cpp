/*
 * Plays the SDK's part against the MAX adapter: a test asks for a show through the ads manager,
 * raises the loaded, hidden, reward or failure event on the fake, and checks the recorded calls,
 * the game clock, the audio and the static show stamps. An ad goes through load, show, hidden and
 * the next load, and the fake takes none of these steps by itself. A full-screen ad stops game
 * time, so a test has to close it before it can wait for a later game time. The frame step of
 * 0.125 s is exact in binary, which is why delays are compared without a tolerance.
 */
#include <gtest/gtest.h>

#include "AdsTestWorld.h"
#include "engine/audio/AudioEngine.h"
#include "game/core/EnumText.h"

using game::AdditionAdsType;
using game::AdsNetwork;
using game::AdsType;
using game::CauseLeaveGame;
using game::GeneralVariables;
using game::TimeMgr;
using sdk::AdFormat;

namespace {

constexpr AdditionAdsType kGeneral = AdditionAdsType::General;

class ApplovinTest : public ads_testing::AdsTestWorld {
  protected:
    std::string inter, rewarded, openAd;

    void SetUp() override {
        // Has to run first: it loads the packaged configuration from which MaxUnit reads the ids,
        // and MaxUnit dereferences the result without a check.
        AdsTestWorld::SetUp();
        inter = MaxUnit(AdsType::Interstitial);
        rewarded = MaxUnit(AdsType::RewardVideo);
        openAd = MaxUnit(AdsType::OpenAd);
    }

    // The callback is the close action, which the adapter runs on the hidden event; the empty
    // default is for tests that only look at whether the ad was shown.
    void ShowInter(std::function<void()> onClose = {}) {
        ads().ShowAds(AdsNetwork::Applovin, AdsType::Interstitial, kGeneral, std::move(onClose));
    }
    // The player closes the ad; the SDK has a fresh one ready soon after.
    void CloseAndReload(AdFormat format, const std::string& unit) {
        // Hidden comes first because it restarts the game clock and makes the adapter request the
        // next ad, which Loaded then answers. Without Loaded the unit would stay out of `ready`,
        // and a later show would fail for that reason and not for the one under test.
        max.Hidden(format, unit);
        max.Loaded(format, unit);
    }
};

TEST_F(ApplovinTest, InterstitialsKeepTheRemoteIntervalOfGameTimeAndAnEqualGapIsEnough) {
    SetRemote("inter_delay", 20.0);
    StartApplovin();
    RunUntilGameTime(100);
    ShowInter();
    EXPECT_EQ(max.Count("ShowInterstitial " + inter), 1u);
    EXPECT_EQ(TimeMgr::lastTimeShowInter, 100.0f);
    CloseAndReload(AdFormat::Interstitial, inter);

    // 119.875 - 100 = 19.875, one frame short of the interval.
    RunUntilGameTime(119.875);
    ShowInter();
    EXPECT_FALSE(applovin->IsInterstitialCanShow(kGeneral));
    EXPECT_EQ(max.Count("ShowInterstitial " + inter), 1u) << "held back before 120";
    // Passing here also shows that the refused try left the stamp at 100. Had it moved to 119.875,
    // only 0.125 s would have elapsed.
    RunUntilGameTime(120);
    EXPECT_TRUE(applovin->IsInterstitialCanShow(kGeneral));
    ShowInter();
    EXPECT_EQ(max.Count("ShowInterstitial " + inter), 2u) << "20 is not greater than 20";
}

TEST_F(ApplovinTest, AnAppOpenAdRestartsTheInterstitialInterval) {
    StartApplovin();
    RunUntilGameTime(50);
    ads().ShowAds(AdsNetwork::Applovin, AdsType::OpenAd, kGeneral);
    EXPECT_EQ(max.Count("ShowAppOpenAd " + openAd), 1u);
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    EXPECT_EQ(TimeMgr::lastTimeShowInter, 50.0f);
    CloseAndReload(AdFormat::OpenAd, openAd);
    // One load from start-up and one from the hidden event; the Loaded event adds none.
    EXPECT_EQ(max.Count("LoadAppOpenAd " + openAd), 2u) << "the next one loads after the close";

    // No delay is set in this test, so the interval is the 20 s in force without a remote value:
    // 69.875 - 50 = 19.875 is held back, 70 - 50 = 20 passes.
    RunUntilGameTime(69.875);
    ShowInter();
    EXPECT_EQ(max.Count("ShowInterstitial " + inter), 0u);
    RunUntilGameTime(70);
    ShowInter();
    EXPECT_EQ(max.Count("ShowInterstitial " + inter), 1u);
}

TEST_F(ApplovinTest, AnAppOpenAdThatIsNotReadyStartsALoadInstead) {
    StartApplovin();
    // Removes the unit without raising an event, so the adapter can learn of it only by asking the
    // SDK at the moment of the show.
    max.ready.erase(openAd);
    const size_t loads = max.Count("LoadAppOpenAd " + openAd);
    ads().ShowAds(AdsNetwork::Applovin, AdsType::OpenAd, kGeneral);
    EXPECT_EQ(max.Count("ShowAppOpenAd " + openAd), 0u);
    EXPECT_EQ(max.Count("LoadAppOpenAd " + openAd), loads + 1);
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::None);
}

// The load times of every retry after consecutive failures, in game seconds.
TEST_F(ApplovinTest, FailedLoadsAreRetriedAfterACappedDoublingDelayThatASuccessResets) {
    StartApplovin();
    struct Case {
        AdFormat format;
        std::string unit;
        std::string load;
    };
    // The rewarded round starts right after an interstitial failure that no success followed. That
    // its first gap is still 2 shows that the two formats count their failures separately.
    for (const Case& c : {Case{AdFormat::Interstitial, inter, "LoadInterstitial " + inter},
                          Case{AdFormat::RewardVideo, rewarded, "LoadRewardedAd " + rewarded}}) {
        SCOPED_TRACE(c.load);
        std::vector<double> gaps;
        // Seven failures reach the cap twice: the sixth delay is 2^6 = 64, and the seventh would
        // be 128 but stays at 64.
        for (int failure = 0; failure < 7; ++failure) {
            const size_t loads = max.Count(c.load);
            const double failedAt = world.clock().time;
            // The retry becomes visible as one more load call, so frames run until the count
            // rises; a scheduled retry is what ends that loop.
            max.LoadFailed(c.format, c.unit);
            while (max.Count(c.load) == loads) world.Step(kStep);
            gaps.push_back(world.clock().time - failedAt);
        }
        EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));

        max.Loaded(c.format, c.unit);
        const size_t loads = max.Count(c.load);
        const double failedAt = world.clock().time;
        max.LoadFailed(c.format, c.unit);
        while (max.Count(c.load) == loads) world.Step(kStep);
        EXPECT_EQ(world.clock().time - failedAt, 2) << "a success starts the back-off again";
    }
    EXPECT_EQ(game::Applovin::RetryDelaySeconds(1), 2);
    // The cap must also hold far out, where 2^40 no longer fits a 32-bit int.
    EXPECT_EQ(game::Applovin::RetryDelaySeconds(40), 64);
}

TEST_F(ApplovinTest, ARewardedVideoGrantsOnlyWhenTheRewardEventComes) {
    StartApplovin();
    int granted = 0;
    // For a rewarded video the callback is the grant, tied to the reward event and not to the
    // close as with an interstitial.
    ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [&] { ++granted; });
    EXPECT_EQ(max.Count("ShowRewardedAd " + rewarded), 1u);
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    max.Hidden(AdFormat::RewardVideo, rewarded);  // closed before the end: no reward event
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(max.Count("LoadRewardedAd " + rewarded), 2u) << "the next one loads after the close";

    max.Loaded(AdFormat::RewardVideo, rewarded);
    ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [&] { ++granted; });
    // Reward first, then close. A final count of 1 shows that the close does not grant a second
    // time and that the callback of the abandoned first video was not run along with this one.
    max.Rewarded(rewarded);
    max.Hidden(AdFormat::RewardVideo, rewarded);
    EXPECT_EQ(granted, 1);
}

TEST_F(ApplovinTest, AMissingRewardedVideoShowsTheToastAndNeverGrants) {
    int granted = 0;
    // Before the SDK is ready, and again once it is but nothing has loaded.
    ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [&] { ++granted; });
    StartApplovin();
    max.ready.erase(rewarded);
    Run(3.5);
    ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [&] { ++granted; });
    // Two entries, one per try: the same text is shown again rather than swallowed.
    EXPECT_EQ(root->popupMgr->shownToastTexts(),
              (std::vector<std::string>{"Video Not Available!", "Video Not Available!"}));
    EXPECT_TRUE(root->popupMgr->dictPopupTexts.contains("Video Not Available!"));
    EXPECT_EQ(max.Count("ShowRewardedAd " + rewarded), 0u);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::None);
}

TEST_F(ApplovinTest, TheInterstitialCloseActionRunsWhenThePlayerClosesIt) {
    StartApplovin();
    bool closed = false;
    ShowInter([&] { closed = true; });
    EXPECT_FALSE(closed);
    max.Hidden(AdFormat::Interstitial, inter);
    EXPECT_TRUE(closed);
    EXPECT_EQ(max.Count("LoadInterstitial " + inter), 2u);
}

TEST_F(ApplovinTest, EventsOfOtherUnitsAreIgnored) {
    StartApplovin();
    int granted = 0;
    ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [&] { ++granted; });
    // The fake hands any unit id to the listener of the format, so it is the adapter that has to
    // compare the id with its own.
    max.Rewarded("ffffffffffffffff");
    max.LoadFailed(AdFormat::Interstitial, "ffffffffffffffff");
    // The rewarded ad is still open and holds game time at a standstill, so this wait is in real
    // time.
    Run(3);
    EXPECT_EQ(granted, 0);
    // The direct sign that the foreign failure was dropped: it was not counted towards the
    // back-off.
    EXPECT_EQ(applovin->interstitialRetryAttempt, 0);
    EXPECT_EQ(max.Count("LoadInterstitial " + inter), 1u);
}

TEST_F(ApplovinTest, StartUpSetsUpEveryFormatAndTheRectangleWaitsHidden) {
    StartApplovin();
    const std::string banner = MaxUnit(AdsType::Banner), mrec = MaxUnit(AdsType::MRecBanner);
    EXPECT_EQ(max.Count("CreateBanner " + banner), 1u);
    EXPECT_EQ(max.Count("CreateMRec " + mrec), 1u);
    EXPECT_EQ(max.Count("HideMRec " + mrec), 1u) << "hidden on its first load only";
    max.Loaded(AdFormat::MRecBanner, mrec);
    EXPECT_EQ(max.Count("HideMRec " + mrec), 1u);
    // StartApplovin raises no load for the banner, so both recorded shows come from these two
    // events.
    max.Loaded(AdFormat::Banner, banner);
    max.Loaded(AdFormat::Banner, banner);
    EXPECT_EQ(max.Count("ShowBanner " + banner), 2u) << "shown on every load, refreshes included";
    EXPECT_TRUE(ads().CheckAdsLoaded(AdsNetwork::Applovin, AdsType::MRecBanner, kGeneral));
    // The SDK's height is in density-independent units, turned into pixels by dpi / 160: at 320
    // dpi, 50 becomes 100.
    EXPECT_FLOAT_EQ(ads().GetHeightBanner(AdsNetwork::Applovin, kGeneral, false),
                    50 * engine::Screen::dpi() / 160);

    max.Clicked(AdFormat::Banner, banner);
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
}

TEST_F(ApplovinTest, WithTheMaxBannerOffRemotelyNoBannerIsMadeYetItCountsAsLoaded) {
    // Must be set before the start, since the banner is created during start-up.
    SetRemote("OffBannerMax", true);
    StartApplovin();
    EXPECT_EQ(max.Count("CreateBanner " + MaxUnit(AdsType::Banner)), 0u);
    EXPECT_TRUE(applovin->IsBannerLoaded(kGeneral));
}

TEST_F(ApplovinTest, RevenueGoesToTheImpressionEventFirstAndTheAttributionRecordSecond) {
    StartApplovin();
    sdk::AdImpression impression;
    impression.networkName = "Pangle";
    impression.adUnitId = inter;
    impression.placement = "after_drop";
    impression.formatLabel = "INTER";
    impression.revenue = 0.0125;
    // The fake forwards this record unchanged, so the fields checked below are the ones set above.
    max.RevenuePaid(AdFormat::Interstitial, inter, impression);

    ASSERT_EQ(analytics.Sequence(),
              (std::vector<std::string>{"event ad_impression", "revenue applovin_max_sdk"}));
    const auto& p = analytics.reports[0].parameters;
    // Asserted, not just expected, because the code below indexes the parameters up to 5.
    ASSERT_EQ(p.size(), 6u);
    const std::vector<std::string> names = {"ad_platform", "ad_source", "ad_unit_name",
                                            "ad_format",   "value",     "currency"};
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(p[i].name, names[i]);
    EXPECT_EQ(std::get<std::string>(p[0].value), "AppLovin");
    EXPECT_EQ(std::get<std::string>(p[1].value), "Pangle");
    EXPECT_EQ(std::get<std::string>(p[2].value), inter);
    EXPECT_EQ(std::get<std::string>(p[3].value), "INTER");
    // std::get throws when the variant holds another type, so this also pins the value as a double
    // and not as text.
    EXPECT_EQ(std::get<double>(p[4].value), 0.0125);
    EXPECT_EQ(std::get<std::string>(p[5].value), "USD");

    const sdk::AdRevenueRecord& r = analytics.reports[1].record;
    EXPECT_EQ(r.revenue, 0.0125);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.network, "Pangle");
    EXPECT_EQ(r.adUnit, inter);
    // The placement travels only in the attribution record; the six event parameters have no field
    // for it.
    EXPECT_EQ(r.placement, "after_drop");
}

// Under a full-screen ad the game clock stops and every sound freezes; when it closes (or fails to
// show) both are back exactly as they were.
TEST_F(ApplovinTest, AFullScreenAdPausesTheGameUntilItClosesOrFailsToDisplay) {
    engine::AudioEngine audio(engine::AudioEngine::Mode::Headless);
    audio.MakeCurrent();
    StartApplovin();
    struct Case {
        AdsType type;
        AdFormat format;
        std::string unit;
        bool failsToDisplay;
    };
    for (const Case& c : {Case{AdsType::Interstitial, AdFormat::Interstitial, inter, false},
                          Case{AdsType::RewardVideo, AdFormat::RewardVideo, rewarded, false},
                          Case{AdsType::OpenAd, AdFormat::OpenAd, openAd, false},
                          Case{AdsType::Interstitial, AdFormat::Interstitial, inter, true}}) {
        SCOPED_TRACE(game::EnumToString(c.type));
        // No frame runs between the cases, so game time stands still across them. Without this
        // reset the last interstitial would fall inside the interval started by the ads before it,
        // and would not show.
        TimeMgr::lastTimeShowInter = std::numeric_limits<float>::lowest();
        // Half speed, so that putting back the earlier scale can be told apart from simply setting
        // it to 1.
        world.SetTimeScale(0.5f);
        ads().ShowAds(AdsNetwork::Applovin, c.type, kGeneral);
        EXPECT_EQ(world.clock().timeScale, 0.0f);
        EXPECT_TRUE(audio.paused());
        if (c.failsToDisplay)
            max.DisplayFailed(c.format, c.unit);
        else
            max.Hidden(c.format, c.unit);
        EXPECT_EQ(world.clock().timeScale, 0.5f);
        EXPECT_FALSE(audio.paused());
        // Needed after a failed display as well: the fake took the unit out of `ready` at the show
        // call.
        max.Loaded(c.format, c.unit);
    }
    world.SetTimeScale(1);
}

// A reward that closes a freezing popup (the audition revive) asks for time scale 1 and running
// audio while the ad still has the screen: the game stays still under the ad and resumes at what
// the reward asked for when it closes, not at the frozen state it had when the ad began.
TEST_F(ApplovinTest, WhatTheRewardSetsUnderTheAdHoldsWhenTheAdCloses) {
    engine::AudioEngine audio(engine::AudioEngine::Mode::Headless);
    audio.MakeCurrent();
    StartApplovin();
    struct Case {
        bool rewardResumes;
        float scaleAfter;
        bool pausedAfter;
    };
    // Both cases begin frozen. In the first the reward asks for scale 1 and sound, which take
    // effect only at the close; in the second it asks for nothing, so the close leaves scale 0 and
    // paused audio.
    for (const Case& c : {Case{true, 1.0f, false}, Case{false, 0.0f, true}}) {
        SCOPED_TRACE(c.rewardResumes);
        world.SetTimeScale(0);
        audio.SetPaused(true);
        ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, kGeneral, [&] {
            if (!c.rewardResumes) return;
            world.SetTimeScale(1);
            audio.SetPaused(false);
        });
        max.Rewarded(rewarded);
        // The reward has already asked for scale 1 in the first case, so the request is held and
        // not applied while the ad is open.
        EXPECT_EQ(world.clock().timeScale, 0.0f) << "still under the ad";
        EXPECT_TRUE(audio.paused());
        max.Hidden(AdFormat::RewardVideo, rewarded);
        EXPECT_EQ(world.clock().timeScale, c.scaleAfter);
        EXPECT_EQ(audio.paused(), c.pausedAfter);
        max.Loaded(AdFormat::RewardVideo, rewarded);
    }
    // The second case ends with both frozen, so they are released before teardown.
    audio.SetPaused(false);
    world.SetTimeScale(1);
}

}  // namespace
