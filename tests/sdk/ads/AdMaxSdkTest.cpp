// The MAX-style simulated network as the game's adapter sees it: initialisation, loads and their
// failures, full-screen shows with the application sent to the background, rewards, auto-close,
// banners and medium rectangles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "sdk/ads/MaxSdk.h"

namespace sdk_test {
namespace {

using sdk::AdErrorCode;
using sdk::AdFormat;

constexpr const char* kInter = "inter-unit";
constexpr const char* kReward = "reward-unit";
constexpr const char* kBanner = "banner-unit";
constexpr const char* kMrec = "mrec-unit";

// Drives the simulated network by simulated time: a test makes a request, moves the clock with
// Advance, then looks at the notes its listeners left in calls. The network's own journal is a
// second record, compared with those notes where the order of events matters.
class AdMaxSdkTest : public AdsTestWorld {
  protected:
    // Fetched from ads at each use, because some tests replace ads with a new SimulatedAds.
    sdk::MaxSdk& max() { return ads->applovin(); }

    // Handlers that note "<event>:<unit>" and keep the last record and error.
    void Listen(AdFormat format) {
        sdk::MaxAdListener l;
        l.onLoaded = [this](const std::string& u, const sdk::AdImpression&) { Note("loaded:" + u); };
        l.onLoadFailed = [this](const std::string& u, const sdk::AdError& e) {
            Note("loadFailed:" + u);
            lastError = e;
        };
        l.onDisplayFailed = [this](const std::string& u, const sdk::AdError& e, const sdk::AdImpression&) {
            Note("displayFailed:" + u);
            lastError = e;
        };
        l.onDisplayed = [this](const std::string& u, const sdk::AdImpression&) {
            Note("displayed:" + u);
            // Read inside the callback because the test is about the state at that moment; by the
            // time the test body looks, later frames may have changed it. onHidden does the same.
            pausedWhenDisplayed = engine::Application::isPaused();
        };
        l.onClicked = [this](const std::string& u, const sdk::AdImpression&) { Note("clicked:" + u); };
        l.onHidden = [this](const std::string& u, const sdk::AdImpression&) {
            Note("hidden:" + u);
            pausedWhenHidden = engine::Application::isPaused();
        };
        l.onRevenuePaid = [this](const std::string& u, const sdk::AdImpression& r) {
            Note("revenue:" + u);
            lastRecord = r;
        };
        l.onRewardReceived = [this](const std::string& u, const sdk::AdReward&, const sdk::AdImpression&) {
            Note("rewarded:" + u);
        };
        // Listeners are set per format, so a test that uses two formats calls Listen for each.
        // Calling it again for the same format installs handlers that behave alike.
        max().SetListener(format, l);
    }

    // Loads one full-screen ad of `format` and waits until it is ready.
    void LoadReady(AdFormat format, const std::string& unit) {
        Listen(format);
        if (format == AdFormat::RewardVideo)
            max().LoadRewardedAd(unit);
        else
            max().LoadInterstitial(unit);
        // Two frames of slack let the answer arrive after the load time itself has passed.
        Advance(settings.loadSeconds + 2 * kFrame);
        // A failed ASSERT leaves this helper but not the test that called it. The check is also
        // met by an older note for the same unit, so a test that loads a unit again and wants a
        // real check clears calls first.
        ASSERT_TRUE(Called("loaded:" + unit));
    }

    engine::GameObject* FullScreen() const { return world.Find("AdFullScreen"); }

    // Both stay empty until a handler has stored something, so a test asserts that the event came,
    // or that the value is there, before it reads them.
    std::optional<sdk::AdError> lastError;
    std::optional<sdk::AdImpression> lastRecord;
    // Each flag starts at the opposite of what the interstitial test expects, so a handler that
    // never runs cannot pass for a correct state.
    bool pausedWhenDisplayed = false;
    bool pausedWhenHidden = true;
};

TEST_F(AdMaxSdkTest, InitialisationCompletesAfterItsDelayAndNeverInsideTheCall) {
    // Built directly instead of through Start, so that the test sees the network before
    // initialisation and can time it.
    ads = std::make_unique<sdk::SimulatedAds>(world, settings, settings);
    int initialised = 0;
    max().SetSdkInitializedListener([&] { ++initialised; });
    max().InitializeSdk();
    max().InitializeSdk();  // a second call starts nothing new
    EXPECT_EQ(initialised, 0);
    EXPECT_FALSE(max().IsInitialized());
    // Stops five frames short of the delay; the six frames that follow end one frame past it. The
    // answer is thereby pinned to a narrow window around initSeconds.
    Advance(settings.initSeconds - 5 * kFrame);
    EXPECT_EQ(initialised, 0);
    Advance(6 * kFrame);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(max().IsInitialized());
    // The journal holds a single init although InitializeSdk was called twice.
    EXPECT_EQ(Journal("Applovin", "Sdk"), (std::vector<std::string>{"init", "initialized"}));
}

TEST_F(AdMaxSdkTest, LoadsBeforeInitialisationFail) {
    ads = std::make_unique<sdk::SimulatedAds>(world, settings, settings);
    Listen(AdFormat::Interstitial);
    // InitializeSdk has not been called here. The failure is expected within two frames, without
    // waiting for the load time.
    max().LoadInterstitial(kInter);
    Advance(kFrame * 2);
    ASSERT_TRUE(Called(std::string("loadFailed:") + kInter));
    EXPECT_EQ(lastError->code, AdErrorCode::InternalError);
}

// One configured outcome and the answer it must give. configuredError matters when fill is false;
// a row that fills still has to name some code.
struct LoadCase {
    const char* name;
    bool fill;
    AdErrorCode configuredError;
    bool offline;
    std::optional<AdErrorCode> expected;  // none: loads
};

class AdMaxLoadTest : public AdMaxSdkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdMaxLoadTest, AnswersAfterLoadSecondsWithTheConfiguredOutcome) {
    const LoadCase& c = GetParam();
    settings.loadSeconds = 1.5;
    Start();
    // These change the settings of the running network, after Start, so they apply to the load
    // requested below.
    ads->settings("applovin").fill = c.fill;
    ads->settings("applovin").error = c.configuredError;
    if (c.offline)
        engine::Application::Instance().SetInternetReachability(engine::NetworkReachability::NotReachable);
    Listen(AdFormat::Interstitial);
    max().LoadInterstitial(kInter);
    // With a load time of 1.5 s nothing may arrive up to five frames before it. Six more frames
    // end one frame past 1.5 s, when exactly one answer must be there.
    Advance(1.5 - 5 * kFrame);
    EXPECT_TRUE(calls.empty()) << "answered before loadSeconds";
    Advance(6 * kFrame);
    // Asserted and not merely expected, because calls[0] is read next. The count also rules out a
    // load that reports both success and failure.
    ASSERT_EQ(calls.size(), 1u);
    if (!c.expected) {
        EXPECT_EQ(calls[0], std::string("loaded:") + kInter);
        EXPECT_TRUE(max().IsInterstitialReady(kInter));
        EXPECT_EQ(Journal("Applovin", "Interstitial"), (std::vector<std::string>{"request", "loaded"}));
    } else {
        EXPECT_EQ(calls[0], std::string("loadFailed:") + kInter);
        EXPECT_EQ(lastError->code, *c.expected);
        EXPECT_FALSE(max().IsInterstitialReady(kInter));
        auto failed = ads->journal().Filter("Applovin", "Interstitial", "loadFailed");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].extra["error"], sdk::ToString(*c.expected));
    }
}

// The Offline row has fill set to true and still expects NoNetwork: being unreachable outweighs a
// network that has an ad to give. The two unfilled rows use different codes, which shows that the
// configured code is passed on and not a fixed one.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdMaxLoadTest,
    ::testing::Values(LoadCase{"Fills", true, AdErrorCode::NoFill, false, std::nullopt},
                      LoadCase{"NoFill", false, AdErrorCode::NoFill, false, AdErrorCode::NoFill},
                      LoadCase{"ConfiguredCode", false, AdErrorCode::NetworkTimeout, false,
                               AdErrorCode::NetworkTimeout},
                      LoadCase{"Offline", true, AdErrorCode::NoFill, true, AdErrorCode::NoNetwork}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMaxSdkTest, InterstitialShowTakesTheAppToTheBackgroundUntilClosed) {
    Start();
    LoadReady(AdFormat::Interstitial, kInter);
    // Every notification is recorded, not just the last state, so a doubled or missing pause or
    // focus change shows up as a wrong list.
    std::vector<bool> pauses, focuses;
    engine::Application::AddPauseListener([&](bool p) { pauses.push_back(p); });
    engine::Application::AddFocusListener([&](bool f) { focuses.push_back(f); });

    max().ShowInterstitial(kInter, "home");
    EXPECT_FALSE(max().IsInterstitialReady(kInter)) << "a show uses the loaded ad up";
    EXPECT_FALSE(Called(std::string("displayed:") + kInter)) << "displayed inside the call";
    // The ad appears in a later frame, not within ShowInterstitial, so the caller gets control
    // back before any display event.
    Advance(2 * kFrame);
    ASSERT_TRUE(Called(std::string("displayed:") + kInter));
    EXPECT_TRUE(pausedWhenDisplayed);
    EXPECT_TRUE(engine::Application::isPaused());
    EXPECT_FALSE(engine::Application::isFocused());
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_EQ(focuses, std::vector<bool>{false});

    // The impression record.
    ASSERT_TRUE(lastRecord);
    EXPECT_EQ(lastRecord->networkName, "AppLovin");
    EXPECT_EQ(lastRecord->adUnitId, kInter);
    EXPECT_EQ(lastRecord->placement, "home");
    EXPECT_EQ(lastRecord->format, AdFormat::Interstitial);
    EXPECT_EQ(lastRecord->formatLabel, "INTER");
    EXPECT_DOUBLE_EQ(lastRecord->revenue, settings.RevenueOf(AdFormat::Interstitial));

    // Drawn above every game canvas, close button after the count-down.
    engine::GameObject* ad = FullScreen();
    ASSERT_NE(ad, nullptr);
    engine::Canvas* canvas = engine::Canvas::Of(*ad);
    ASSERT_NE(canvas, nullptr);
    EXPECT_GE(canvas->sortingOrder, 1000);
    EXPECT_TRUE(canvas->gameObject()->survivesSceneChange());
    engine::GameObject* close = world.Find("bt_close_ad");
    ASSERT_NE(close, nullptr);
    // The button exists from the start but is inactive; it becomes active once countdownSeconds
    // have passed.
    EXPECT_FALSE(close->activeInHierarchy());
    Advance(settings.countdownSeconds);
    EXPECT_TRUE(close->activeInHierarchy());

    // A click on the ad leaves it open: the close button is still there to be tapped afterwards.
    Tap(world.Find("bt_ad_cta"));
    Advance(kFrame);
    EXPECT_TRUE(Called(std::string("clicked:") + kInter));

    Tap(close);
    Advance(2 * kFrame);
    ASSERT_TRUE(Called(std::string("hidden:") + kInter));
    EXPECT_FALSE(pausedWhenHidden) << "the game is back in front before onHidden";
    EXPECT_TRUE(engine::Application::isFocused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(focuses, (std::vector<bool>{false, true}));
    EXPECT_EQ(FullScreen(), nullptr);
    // The journal has two entries more than the game's handlers heard, request and show, which are
    // the game's own calls and have no callback.
    EXPECT_EQ(
        Journal("Applovin", "Interstitial"),
        (std::vector<std::string>{"request", "loaded", "show", "shown", "revenue", "clicked", "hidden"}));
    // The game heard the events in the same order.
    std::vector<std::string> order;
    // Each note is cut at its colon to leave the event name: "loaded:inter-unit" has the colon at
    // index 6 and becomes "loaded".
    for (const auto& c : calls)
        if (c.find(kInter) != std::string::npos) order.push_back(c.substr(0, c.find(':')));
    EXPECT_EQ(order, (std::vector<std::string>{"loaded", "displayed", "revenue", "clicked", "hidden"}));
}

TEST_F(AdMaxSdkTest, AnAdShownWhileTheAppIsAlreadyInTheBackgroundLeavesItThere) {
    Start();
    LoadReady(AdFormat::Interstitial, kInter);
    // The app is sent away before the show, after the load has finished. An ad that resumed the
    // app on closing without regard to the earlier state would fail the last check.
    engine::Application::Instance().SetFocused(false);
    engine::Application::Instance().SetPaused(true);
    max().ShowInterstitial(kInter);
    Advance(settings.countdownSeconds + 2 * kFrame);
    Tap(world.Find("bt_close_ad"));
    Advance(2 * kFrame);
    ASSERT_TRUE(Called(std::string("hidden:") + kInter));
    EXPECT_TRUE(engine::Application::isPaused()) << "the ad brought back an app it did not send away";
}

// closeAfter is set against the 4 second video: 2.5 closes it before the end and 4.2 after it. The
// PlayerSkips row also waits 4.2 seconds, so there it is the outcome Close, not the time, that
// withholds the reward.
struct RewardCase {
    const char* name;
    sdk::RewardOutcome outcome;
    double closeAfter;  // seconds after the ad appears; the video lasts 4
    bool granted;
};

class AdMaxRewardTest : public AdMaxSdkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdMaxRewardTest, RewardOnlyForAVideoWatchedToItsEnd) {
    const RewardCase& c = GetParam();
    Start();
    ads->settings("applovin").reward = c.outcome;
    LoadReady(AdFormat::RewardVideo, kReward);
    max().ShowRewardedAd(kReward);
    Advance(kFrame * 2);
    ASSERT_TRUE(Called(std::string("displayed:") + kReward));
    Advance(c.closeAfter);
    Tap(world.Find("bt_close_ad"));
    Advance(2 * kFrame);
    EXPECT_EQ(Called(std::string("rewarded:") + kReward), c.granted);
    ASSERT_TRUE(Called(std::string("hidden:") + kReward));
    // The reward must come before the close, so that a game acting on onHidden already knows
    // whether it was earned. Were the reward note missing, find would return the end of the list
    // and the comparison would fail as well.
    if (c.granted) {
        auto it = std::find(calls.begin(), calls.end(), std::string("rewarded:") + kReward);
        EXPECT_LT(it, std::find(calls.begin(), calls.end(), std::string("hidden:") + kReward));
    }
    EXPECT_FALSE(engine::Application::isPaused());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdMaxRewardTest,
                         ::testing::Values(RewardCase{"ClosedEarly", sdk::RewardOutcome::Grant, 2.5, false},
                                           RewardCase{"WatchedToTheEnd", sdk::RewardOutcome::Grant, 4.2,
                                                      true},
                                           RewardCase{"PlayerSkips", sdk::RewardOutcome::Close, 4.2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// autoClose is the configured delay and closedBy the moment the ad must really go. They differ for
// a granted reward: the delay is 1 second, but the video has to run its 4 seconds first.
struct AutoCloseCase {
    const char* name;
    AdFormat format;
    sdk::RewardOutcome outcome;
    double autoClose;
    double closedBy;  // seconds after showing
    bool rewarded;
};

class AdMaxAutoCloseTest : public AdMaxSdkTest, public ::testing::WithParamInterface<AutoCloseCase> {};

TEST_P(AdMaxAutoCloseTest, AShownAdClosesItselfAsItsPlayerWould) {
    const AutoCloseCase& c = GetParam();
    // These go into the fixture's settings before Start, whereas AdMaxRewardTest changes the
    // running network's settings after it.
    settings.autoCloseSeconds = c.autoClose;
    settings.reward = c.outcome;
    Start();
    const std::string unit = c.format == AdFormat::RewardVideo ? kReward : kInter;
    LoadReady(c.format, unit);
    if (c.format == AdFormat::RewardVideo)
        max().ShowRewardedAd(unit);
    else
        max().ShowInterstitial(unit);
    const double shownAt = Now();
    // The ad has to close within 0.1 s either side of closedBy: for 3 seconds it must still be
    // open at 2.9 and gone by 3.1. Nothing is tapped, so the close can come from the ad alone.
    Advance(c.closedBy - 0.1);
    EXPECT_FALSE(Called("hidden:" + unit)) << "closed too early";
    Advance(0.2);
    ASSERT_TRUE(Called("hidden:" + unit)) << "still open " << Now() - shownAt << " s after the show";
    EXPECT_EQ(Called("rewarded:" + unit), c.rewarded);
    EXPECT_FALSE(engine::Application::isPaused());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdMaxAutoCloseTest,
                         ::testing::Values(AutoCloseCase{"Interstitial", AdFormat::Interstitial,
                                                         sdk::RewardOutcome::Grant, 3, 3, false},
                                           AutoCloseCase{"RewardGrantWaitsForTheEnd", AdFormat::RewardVideo,
                                                         sdk::RewardOutcome::Grant, 1, 4, true},
                                           AutoCloseCase{"RewardCloseLeavesEarly", AdFormat::RewardVideo,
                                                         sdk::RewardOutcome::Close, 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMaxSdkTest, DisplayFailuresNameTheirCauseAndLeaveTheAppInFront) {
    Start();
    Listen(AdFormat::Interstitial);
    max().ShowInterstitial(kInter);  // nothing loaded
    Advance(2 * kFrame);
    ASSERT_TRUE(Called(std::string("displayFailed:") + kInter));
    EXPECT_EQ(lastError->code, AdErrorCode::FullscreenAdNotReady);

    // Both ads are loaded before either is shown, so the second show cannot fail for want of an
    // ad, and the error that follows must come from the occupied screen.
    LoadReady(AdFormat::RewardVideo, kReward);
    LoadReady(AdFormat::Interstitial, kInter);
    max().ShowInterstitial(kInter);
    max().ShowRewardedAd(kReward);  // the screen is taken
    Advance(2 * kFrame);
    EXPECT_TRUE(Called(std::string("displayFailed:") + kReward));
    EXPECT_EQ(lastError->code, AdErrorCode::FullscreenAdAlreadyShowing);
    EXPECT_TRUE(Called(std::string("displayed:") + kInter));

    // Drops the earlier displayFailed note for this same unit, which would otherwise satisfy the
    // check at the end, and the earlier loaded note, which would satisfy the one in LoadReady.
    calls.clear();
    // Set while the first interstitial is still open. That one can still be closed by its button,
    // and loading still succeeds; the failure hits the next show.
    ads->settings("applovin").displayFails = true;
    ads->settings("applovin").displayError = AdErrorCode::InternalError;
    // The open ad must be gone first, or the next show would fail because the screen is taken
    // instead of with the configured error.
    Advance(settings.countdownSeconds);
    Tap(world.Find("bt_close_ad"));
    LoadReady(AdFormat::Interstitial, kInter);
    max().ShowInterstitial(kInter);
    Advance(2 * kFrame);
    EXPECT_TRUE(Called(std::string("displayFailed:") + kInter));
    EXPECT_EQ(lastError->code, AdErrorCode::InternalError);
    EXPECT_FALSE(engine::Application::isPaused());
    // A failed show leaves no full-screen object behind and the app not paused, so the game can
    // carry on.
    EXPECT_EQ(FullScreen(), nullptr);
}

TEST_F(AdMaxSdkTest, BannerShowsOnLoadEarnsWhileSeenAndRefreshesItself) {
    Start();
    Listen(AdFormat::Banner);
    max().CreateBanner(kBanner, sdk::AdViewPosition::BottomCenter);
    max().SetBannerBackgroundColor(kBanner, engine::Color::Black());
    // ShowBanner is not called: a created banner becomes visible by itself once its first ad has
    // loaded.
    Advance(settings.loadSeconds + 3 * kFrame);
    ASSERT_TRUE(Called(std::string("loaded:") + kBanner));
    engine::GameObject* banner = world.Find("AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(CountOf(std::string("revenue:") + kBanner), 1u);
    EXPECT_EQ(lastRecord->formatLabel, "BANNER");
    EXPECT_GT(lastRecord->revenue, 0);
    EXPECT_GT(max().GetAdaptiveBannerHeight(), 49.0f);

    Tap(banner);
    Advance(kFrame);
    EXPECT_TRUE(Called(std::string("clicked:") + kBanner));

    max().HideBanner(kBanner);
    // Checked with no Advance in between, so hiding has to take effect within the call.
    EXPECT_FALSE(world.Find("AdBanner")->activeInHierarchy());
    // Long enough for one refresh period and the load that follows it, which brings the loaded
    // count from 1 to 2 while the banner is hidden.
    Advance(settings.bannerRefreshSeconds + settings.loadSeconds);
    EXPECT_EQ(CountOf(std::string("loaded:") + kBanner), 2u)
        << "the SDK loads a fresh ad every refresh period";
    EXPECT_EQ(CountOf(std::string("revenue:") + kBanner), 1u) << "a hidden banner earns nothing";
    // The ad loaded while hidden earns its revenue now that it is seen, which takes the count from
    // 1 to 2.
    max().ShowBanner(kBanner);
    Advance(2 * kFrame);
    EXPECT_EQ(CountOf(std::string("revenue:") + kBanner), 2u);
}

TEST_F(AdMaxSdkTest, MRecHiddenInItsFirstLoadIsNeverSeenUntilShown) {
    Start();
    // Listen is not used here because this handler has to act on the event, hiding the rectangle
    // from inside its own onLoaded.
    sdk::MaxAdListener l;
    bool first = true;
    l.onLoaded = [&](const std::string& u, const sdk::AdImpression&) {
        Note("loaded:" + u);
        // Limited to the first load, so that a later refresh would not hide the rectangle again
        // after ShowMRec.
        if (first) max().HideMRec(u);
        first = false;
    };
    l.onRevenuePaid = [&](const std::string& u, const sdk::AdImpression& r) {
        Note("revenue:" + u);
        lastRecord = r;
    };
    max().SetListener(AdFormat::MRecBanner, l);
    max().CreateMRec(kMrec, sdk::AdViewPosition::Centered);
    // The extra frames give a rectangle that ignored the hide time to appear and earn, which the
    // two checks after the load would catch.
    Advance(settings.loadSeconds + 5 * kFrame);
    ASSERT_TRUE(Called(std::string("loaded:") + kMrec));
    EXPECT_FALSE(Called(std::string("revenue:") + kMrec));
    // The object exists once loaded but is inactive; ShowMRec then makes it active, and its first
    // revenue follows.
    EXPECT_FALSE(world.Find("AdMRec")->activeInHierarchy());
    max().ShowMRec(kMrec);
    Advance(2 * kFrame);
    EXPECT_TRUE(world.Find("AdMRec")->activeInHierarchy());
    ASSERT_TRUE(Called(std::string("revenue:") + kMrec));
    EXPECT_EQ(lastRecord->formatLabel, "MREC");
}

}  // namespace
}  // namespace sdk_test
