// The ads in the running game: the root's service routine, the simulated networks behind the real
// adapters, the resume handler, and the sound around full-screen ads.
#include <gtest/gtest.h>

#include <limits>

#include "AdClocks.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "game/ads/AdsMgr.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/EnumText.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/ui/SimplePool.h"
#include "sdk/ads/SimulatedAds.h"
#include "support/TempFolder.h"

namespace {

using game::AdsNetwork;
using game::AdsType;
using nlohmann::json;

constexpr double kDt = 1.0 / 48;  // coarse frames: the whole game runs under these tests

// Runs the whole game without a window, on frames of kDt, and steers it through the driver's JSON
// commands. Time passes only when a test calls Advance, so it can stop in the middle of an ad and
// compare states exactly.
class AdsInGameTest : public ::testing::Test {
  protected:
    testing_support::TempFolder data;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<game::GameLauncher> launcher;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Driver> driver;

    void Launch(bool online) {
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.scene = "Scenes/Home";
        runtime = std::make_unique<engine::Runtime>(o);
        // Set before the launcher starts, so that the game finds this network state from its first
        // frame.
        engine::Application::Instance().SetInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
        launcher = std::make_unique<game::GameLauncher>(*runtime);
        ASSERT_TRUE(launcher->Start());
        backend = std::make_unique<engine::HeadlessBackend>(*runtime, kDt);
        driver = std::make_unique<engine::Driver>(*runtime, *backend);
        launcher->AttachDriver(*driver);
    }
    // Driver, backend and launcher were built on the runtime, so they go first, in reverse order
    // of creation. The pool, the Application and the ad clocks outlive the fixture; they are reset
    // last, when no game object can use them any more, so that the next test starts fresh.
    void TearDown() override {
        driver.reset();
        backend.reset();
        launcher.reset();
        runtime.reset();
        VondelFramework::SimplePool::Clear();
        engine::Application::Instance().Reset();
        game_test::ResetAdClocks();
    }

    json Command(const json& c) {
        json answer = driver->Handle(c);
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        return answer;
    }
    static std::vector<sdk::AdJournalEntry> Journal(const std::string& network, const std::string& type,
                                                    const std::string& event) {
        // Needs a launched game: Current() is dereferenced without a check.
        return sdk::SimulatedAds::Current()->journal().Filter(network, type, event);
    }
    // Real time, not game time, because the game clock stands still under a full-screen ad.
    double Now() const { return runtime->world().clock().realtime; }
    game::AdsMgr& ads() { return *game::GameMgr::instance->adsMgr; }
};

TEST_F(AdsInGameTest, AnOfflineStartInitialisesNoNetworkUntilReachabilityIsReported) {
    Launch(false);
    backend->Advance(3);
    EXPECT_EQ(runtime->Snapshot()["panels"], json::array({"UIHome"})) << "the home screen comes all the same";
    EXPECT_TRUE(Journal("", "Sdk", "init").empty());

    Command({{"cmd", "network"}, {"reachable", true}});
    const double reported = Now();
    // 0.25 s stays short of the 0.3 s wait; the further 0.1 s makes 0.35 s, past the wait and the
    // one frame (about 0.02 s) it takes to notice the change.
    backend->Advance(0.25);
    EXPECT_TRUE(Journal("", "Sdk", "init").empty());
    backend->Advance(0.1);
    const auto inits = Journal("", "Sdk", "init");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[0].network, "Applovin");
    EXPECT_EQ(inits[1].network, "Admob");
    // The routine sees the change on the next frame and waits 0.3 s from there.
    EXPECT_NEAR(inits[0].time - reported, 0.3 + kDt, kDt + 1e-6);
    // Exact equality: both networks are initialised in the same frame, Applovin first.
    EXPECT_EQ(inits[1].time, inits[0].time);
}

// Every full-screen ad stops the game's sound where it is and brings it back as it was: the same
// voices, each carrying on from where it stood, the mixer levels unchanged.
TEST_F(AdsInGameTest, TheGamesSoundIsBackAsItWasAfterEveryFullScreenAd) {
    Launch(true);
    backend->Advance(4);
    // The times fit the steps below: the check 0.5 s into the ad comes before the reward at 1 s
    // and the close at 2 s, and the next 2 s of advance reach 2.5 s, about half a second after the
    // close.
    Command(
        {{"cmd", "ads"}, {"network", "applovin"}, {"set", {{"autoCloseSeconds", 2}, {"rewardSeconds", 1}}}});
    engine::AudioEngine* audio = engine::AudioEngine::Current();
    ASSERT_NE(audio, nullptr);
    float musicDb = 0;
    ASSERT_TRUE(audio->mixer().GetFloat("MusicVolume", &musicDb));

    struct Case {
        const char* name;
        AdsType type;
        std::function<void()> show;
    };
    bool rewarded = false;
    const std::vector<Case> cases = {
        {"interstitial", AdsType::Interstitial,
         [&] { ads().ShowAds(AdsNetwork::Applovin, AdsType::Interstitial); }},
        {"rewarded video", AdsType::RewardVideo,
         [&] {
             ads().ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, game::AdditionAdsType::General,
                           [&] { rewarded = true; });
         }},
        {"app-open ad", AdsType::OpenAd,
         [&] {
             // Leaving and returning with no ad as the cause; the resume handler, not a ShowAds
             // call, brings up the app-open ad.
             runtime->SetForeground(false);
             runtime->SetForeground(true);  // a plain return from the background asks for one
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->Advance(0.5);
        const json before = runtime->Snapshot()["audio"];
        // With no voice playing, the comparisons below would pass without checking anything.
        ASSERT_FALSE(before.empty());
        const double gameTime = runtime->world().clock().time;
        // The journal keeps the entries of earlier cases, so the ad is recognised by the count
        // rising by one.
        const size_t shown = Journal("Applovin", game::EnumToString(c.type), "shown").size();
        c.show();
        backend->Advance(0.5);
        ASSERT_EQ(Journal("Applovin", game::EnumToString(c.type), "shown").size(), shown + 1);
        EXPECT_TRUE(audio->paused()) << "the game is silent under the ad";
        EXPECT_EQ(runtime->Snapshot()["audio"], before) << "every voice holds where it was";
        EXPECT_EQ(runtime->world().clock().time, gameTime) << "and so does the game clock";

        backend->Advance(2);  // the ad closes itself
        EXPECT_FALSE(audio->paused());
        EXPECT_EQ(runtime->world().clock().timeScale, 1.0f);
        // Has to be cleared before the next case: while a cause remains, a return to the
        // foreground does not count as a plain one.
        EXPECT_EQ(game::GeneralVariables::causeLeaveGame, game::CauseLeaveGame::None);
        // The game clock was frozen during the ad, so this is only the time played since it
        // closed, about 0.5 s. Each voice must have moved on by the same amount, within two
        // frames; a voice that restarted or ran on under the ad would be off by more.
        const double sinceClose = runtime->world().clock().time - gameTime;
        const json after = runtime->Snapshot()["audio"];
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i]["name"], before[i]["name"]);
            EXPECT_EQ(after[i]["playing"], before[i]["playing"]);
            EXPECT_NEAR(after[i]["time"].get<double>(), before[i]["time"].get<double>() + sinceClose, 2 * kDt)
                << after[i]["name"];
        }
        float db = 1;
        ASSERT_TRUE(audio->mixer().GetFloat("MusicVolume", &db));
        EXPECT_EQ(db, musicDb);
    }
    // Checked after the loop, since the callback sets the flag while the rewarded video is
    // running, not when ShowAds returns.
    EXPECT_TRUE(rewarded);
    // The single entry is the third case's own; a second would mean that closing the interstitial
    // or the rewarded video had been taken for a return from the background.
    EXPECT_EQ(Journal("Applovin", "OpenAd", "shown").size(), 1u)
        << "returning from an ad asks for no app-open ad";
}

}  // namespace
