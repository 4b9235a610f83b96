// The ads through the automation driver: the "ads" command changes a network's behaviour, the
// snapshot's "ads" lists every request, show and outcome, and a full-screen ad runs the game's own
// pause and resume hooks on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "sdk/ads/AdsDriverCommands.h"
#include "sdk/ads/SimulatedAds.h"
#include "support/HeadlessDriverFixture.h"

namespace sdk_test {
namespace {

using nlohmann::json;

// Stands for the game's own application hooks.
class PauseProbe : public engine::ComponentT<PauseProbe> {
  public:
    // One entry for each hook call, in order: true for a pause, false for a resume. A full trip to
    // the background and back reads {true, false}.
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// Works mostly through JSON command lines passed to Send, as an outside automation client would,
// and uses `ads` directly where a test plays the game's part of loading and showing. Time moves
// through the "advance" and "frames" commands.
class AdsDriverCommandsTest : public testing_support::HeadlessDriverFixture {
  protected:
    void SetUp() override {
        runtime.world().MakeCurrent();
        // The networks exist before the command and the snapshot section are added; those two
        // calls get only the driver and the runtime, not this pointer.
        ads = sdk::CreateSimulatedAds(runtime.config(), runtime.world());
        sdk::AddAdsDriverCommands(driver);
        sdk::AddAdsSnapshotSection(runtime);
        probe = runtime.world().CreateGameObject("probe")->AddComponent<PauseProbe>();
    }
    void TearDown() override {
        // Released before the base fixture tears down, as the ads were built on the world of its
        // runtime.
        ads.reset();
        HeadlessDriverFixture::TearDown();
    }
    // Takes a new snapshot on each call, so the result is the journal as it stood at that moment
    // and does not grow afterwards.
    json Ads() { return Send(R"({"cmd":"state"})")["ads"]; }

    std::shared_ptr<sdk::SimulatedAds> ads;
    PauseProbe* probe = nullptr;
};

TEST_F(AdsDriverCommandsTest, DefaultsComeFromThePackagedConfig) {
    // Without "set" the command only reads: it answers with the network's current settings.
    json r = Send(R"({"cmd":"ads","network":"admob"})");
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["settings"]["fill"], true);
    EXPECT_EQ(r["settings"]["reward"], "grant");
    EXPECT_EQ(r["settings"]["error"], "NoFill");
    EXPECT_EQ(r["settings"]["collapsible"], true);
}

TEST_F(AdsDriverCommandsTest, SettingsSetByCommandDriveTheNextLoadAndTheSnapshotListsIt) {
    json r = Send(
        R"({"cmd":"ads","network":"applovin","set":{"fill":false,"error":"NetworkError","loadSeconds":0.2}})");
    ASSERT_TRUE(r["ok"]) << r.dump();
    EXPECT_EQ(r["settings"]["fill"], false);
    EXPECT_EQ(r["settings"]["error"], "NetworkError");
    EXPECT_EQ(r["settings"]["loadSeconds"], 0.2);
    EXPECT_EQ(Send(R"({"cmd":"ads","network":"admob"})")["settings"]["fill"], true)
        << "only the named network";

    sdk::MaxSdk& max = ads->applovin();
    std::string failure;
    sdk::MaxAdListener listener;
    listener.onLoadFailed = [&](const std::string&, const sdk::AdError& e) { failure = e.codeName(); };
    // Attached before the SDK starts and before the load, so the failure cannot arrive unheard.
    max.SetListener(sdk::AdFormat::Interstitial, listener);
    max.InitializeSdk();
    Send(R"({"cmd":"advance","seconds":1})");
    max.LoadInterstitial("inter");
    // Longer than the 0.2 s load time set above, so the outcome is in by now.
    Send(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_EQ(failure, "NetworkError");

    json list = Ads();
    ASSERT_TRUE(list.is_array());
    std::vector<std::string> events;
    for (const json& e : list) {
        ASSERT_TRUE(e.contains("time") && e["time"].is_number()) << e.dump();
        EXPECT_EQ(e["network"], "Applovin");
        events.push_back(e["type"].get<std::string>() + "." + e["event"].get<std::string>());
    }
    // The list is exact, so it also shows that the "ads" commands leave no entries of their own
    // and that AdMob, never initialised here, adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"Sdk.init", "Sdk.initialized", "Interstitial.request",
                                                "Interstitial.loadFailed"}));
    EXPECT_EQ(list.back()["error"], "NetworkError");
    EXPECT_EQ(list.back()["unit"], "inter");
    // Entry 2 is the request and entry 3 its failure. Equal times are allowed; only going
    // backwards is wrong.
    EXPECT_LE(list[2]["time"].get<double>(), list[3]["time"].get<double>());
}

TEST_F(AdsDriverCommandsTest, TheJournalKeepsItsLastEntriesAndTheSnapshotSaysHowManyWentBefore) {
    EXPECT_EQ(ads->journal().capacity(), 1000u) << "the packaged config's size";
    // Four events follow: init, initialized, request and loaded. With room for three, the oldest
    // one, Sdk.init, is pushed out, which gives the "adsDropped" of 1 below.
    ads->SetJournalCapacity(3);
    sdk::MaxSdk& max = ads->applovin();
    max.InitializeSdk();
    Send(R"({"cmd":"advance","seconds":1})");
    max.LoadInterstitial("inter");
    Send(R"({"cmd":"advance","seconds":1})");
    json state = Send(R"({"cmd":"state"})");
    std::vector<std::string> events;
    for (const json& e : state["ads"])
        events.push_back(e["type"].get<std::string>() + "." + e["event"].get<std::string>());
    EXPECT_EQ(events,
              (std::vector<std::string>{"Sdk.initialized", "Interstitial.request", "Interstitial.loaded"}));
    EXPECT_EQ(state["adsDropped"], 1);
}

TEST_F(AdsDriverCommandsTest, AnAutoClosedAdSendsTheGameToTheBackgroundAndBack) {
    ASSERT_TRUE(
        Send(R"({"cmd":"ads","network":"applovin","set":{"autoCloseSeconds":1.5,"loadSeconds":0.1}})")["ok"]);
    sdk::MaxSdk& max = ads->applovin();
    bool hidden = false;
    sdk::MaxAdListener listener;
    listener.onHidden = [&](const std::string&, const sdk::AdImpression&) { hidden = true; };
    max.SetListener(sdk::AdFormat::Interstitial, listener);
    max.InitializeSdk();
    Send(R"({"cmd":"advance","seconds":0.5})");
    max.LoadInterstitial("inter");
    Send(R"({"cmd":"advance","seconds":0.3})");
    // Without a ready ad the show would prove nothing about pausing, so the test stops here if the
    // load did not finish.
    ASSERT_TRUE(max.IsInterstitialReady("inter"));
    max.ShowInterstitial("inter");
    // 0.5 s into a 1.5 s ad it is still up, so only the pause has been seen. The 1.2 s further
    // down bring the total to 1.7 s, past the automatic close.
    Send(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});
    EXPECT_TRUE(Send(R"({"cmd":"find","name":"AdFullScreen"})")["activeInHierarchy"]);
    Send(R"({"cmd":"advance","seconds":1.2})");
    EXPECT_TRUE(hidden);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    // After closing, the ad's object is no longer found at all, rather than being found inactive.
    EXPECT_FALSE(Send(R"({"cmd":"find","name":"AdFullScreen"})")["found"]);
}

TEST_F(AdsDriverCommandsTest, AFullScreenAdTakesTheTapsMeantForTheGameAndABannerNeverCoversIt) {
    // A game screen with one big button under where the ad will be.
    engine::GameObject* layer = runtime.world().CreateGameObject("CanvasGame");
    layer->transform().EnsureRect();
    // The game's canvas gets a sorting order of its own, and the ad still has to end up above it.
    layer->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* play = runtime.world().CreateGameObject("bt_game", layer);
    engine::RectTransform& rect = play->transform().EnsureRect();
    // Anchors from 0 to 1 with no size delta stretch the button over its whole parent, so it lies
    // under the ad wherever the tap lands.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    play->AddComponent<engine::Image>();
    int gameTaps = 0;
    play->AddComponent<engine::Button>()->AddListener([&] { ++gameTaps; });
    // A control tap with no ad showing. It proves that the button can be reached, so a count that
    // stays at 1 later means the ad blocked the tap.
    ASSERT_TRUE(Send(R"({"cmd":"tap","name":"bt_game"})")["ok"]);
    ASSERT_EQ(gameTaps, 1);

    ASSERT_TRUE(Send(
        R"({"cmd":"ads","network":"applovin","set":{"loadSeconds":0.1,"bannerRefreshSeconds":0.5}})")["ok"]);
    sdk::MaxSdk& max = ads->applovin();
    max.InitializeSdk();
    Send(R"({"cmd":"advance","seconds":0.5})");
    max.LoadInterstitial("inter");
    Send(R"({"cmd":"advance","seconds":0.3})");
    max.ShowInterstitial("inter");
    Send(R"({"cmd":"advance","seconds":0.1})");
    max.CreateBanner("banner", sdk::AdViewPosition::BottomCenter);  // loads and refreshes under the ad
    // Enough time for the banner's 0.1 s load and for refreshes every 0.5 s, since a refresh could
    // also bring the banner to the front.
    Send(R"({"cmd":"advance","seconds":1.5})");
    ASSERT_TRUE(Send(R"({"cmd":"find","name":"AdBanner"})")["activeInHierarchy"]);
    // "ok" says that the command was carried out, not that this button received the tap; the
    // counter tells that.
    ASSERT_TRUE(Send(R"({"cmd":"tap","name":"bt_game"})")["ok"]);
    EXPECT_EQ(gameTaps, 1) << "the game was tapped through the ad";
    json banner = Send(R"({"cmd":"tap","name":"AdBanner"})");
    ASSERT_TRUE(banner["ok"]);
    // The same holds for the banner: the tap command succeeds, but the journal must show no click.
    EXPECT_TRUE(ads->journal().Filter("Applovin", "Banner", "clicked").empty())
        << "a banner was tapped over the ad";
    // About 1.6 s after the show the close button still refuses. Another 1.5 s take the ad past
    // its count-down, and the same tap then works.
    EXPECT_FALSE(Send(R"({"cmd":"tap","name":"bt_close_ad"})")["ok"]) << "closable before its count-down";
    Send(R"({"cmd":"advance","seconds":1.5})");
    EXPECT_TRUE(Send(R"({"cmd":"tap","name":"bt_close_ad"})")["ok"]);
    // Gives the close two frames to take effect before the state is read.
    Send(R"({"cmd":"frames","n":2})");
    EXPECT_FALSE(ads->fullScreenShowing());
}

TEST_F(AdsDriverCommandsTest, BadCommandsAreRefusedAndChangeNothing) {
    // Each pair is a command line and a word its error text must contain, so the sender learns
    // which key was refused.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"cmd":"ads","network":"unity","set":{}})", "network"},
        {R"({"cmd":"ads","set":{"fill":true}})", "network"},
        {R"({"cmd":"ads","network":"applovin","set":{"fill":"yes","loadSeconds":9}})", "fill"},
        {R"({"cmd":"ads","network":"applovin","set":{"reward":"maybe"}})", "reward"},
        {R"({"cmd":"ads","network":"applovin","set":{"error":"Bogus"}})", "error"},
        {R"({"cmd":"ads","network":"applovin","set":{"loadSeconds":-1}})", "loadSeconds"},
        {R"({"cmd":"ads","network":"admob","set":{"autoCloseSeconds":"soon"}})", "autoCloseSeconds"},
        {R"({"cmd":"ads","network":"admob","set":[1,2]})", "object"},
    };
    const json before = Send(R"({"cmd":"ads","network":"applovin"})")["settings"];
    for (const auto& [line, mention] : cases) {
        json r = Send(line);
        EXPECT_FALSE(r["ok"]) << line;
        EXPECT_NE(r["error"].get<std::string>().find(mention), std::string::npos)
            << line << " -> " << r.dump();
    }
    // Read back by the same command as `before`, so any trace a refused applovin change left in
    // its settings shows up.
    EXPECT_EQ(Send(R"({"cmd":"ads","network":"applovin"})")["settings"], before);
}

}  // namespace
}  // namespace sdk_test
