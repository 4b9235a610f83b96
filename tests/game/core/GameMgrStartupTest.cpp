/*
 * Starts the game headless on a tiny content set and checks what the launcher and GameMgr do in
 * the first seconds. Each test builds a Runtime, hands it to a GameLauncher, calls Start, and then
 * moves time with a HeadlessBackend; results are read from the snapshot, the captured log and the
 * game's own state. The fixture writes the tables and sets the resource roots before the runtime
 * exists, and puts process-wide state back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/core/GeneralVariables.h"
#include "game/ui/SimplePool.h"
#include "support/TempFolder.h"

namespace {

// The smallest content set the catalogue accepts.
const std::map<std::string, std::string> kTables = {
    {"dataBeats.csv",
     "id,prefabPath,iconOnPath,timeDelayPlay,isLockByAds,modeType\ngym_kick,,Icons/kick,0.5,False,Gym\n"},
    {"dataMode.csv", "Mode,animUIPrefab,modeName,timeLoop,charDefaultPrefab\nGym,,Gym,0.8,\n"},
    {"dataAudition.csv", "mode,difficultly,dataLevelPath,isLock\n"},
    {"dataBackground.csv", "type,iconPath,price\nNightCity,Bg/city,Free\n"},
    {"dataMapSnake.csv", "iconMapPath,prefabPath,speedStart,deltaSpeedUp,isLock\n"},
};

class GameStartup : public ::testing::Test {
  protected:
    testing_support::TempFolder data, content;
    engine::log::Capture log;

    void SetUp() override {
        for (const auto& [name, text] : kTables) std::ofstream(content.path() / name) << text;
        engine::Resources::Instance().SetRoots(
            {content.path(), BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    // Runtime, launcher and backend are locals of the test body, so they are already destroyed
    // here. What remains is process-wide: the pool, the resource roots, the application and the
    // static leave cause would otherwise carry over into the next test.
    void TearDown() override {
        VondelFramework::SimplePool::Clear();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        engine::Application::Instance().Reset();
        game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::None;
    }
    engine::LaunchOptions Options() {
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.scene = "Scenes/Home";
        return o;
    }
};

TEST_F(GameStartup, ShowsTheHomeLayerAfterTheStartupDelayAndClearsFirstPlay) {
    engine::Runtime runtime(Options());
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    // The home layer is due between 1.8 and 2.0 seconds: this advance stops short of it, and the
    // 0.2 below reaches it.
    backend.Advance(1.8);
    auto s = runtime.Snapshot();
    EXPECT_EQ(s["panels"], nlohmann::json::array());
    // Passes when FirstPlay is absent as well as when it is not 0; contains comes first because
    // operator[] on a non-const json object would insert the missing key.
    EXPECT_FALSE(s["prefs"].contains("FirstPlay") && s["prefs"]["FirstPlay"] == 0);
    backend.Advance(0.2);
    s = runtime.Snapshot();
    EXPECT_EQ(s["panels"], nlohmann::json::array({"UIHome"}));
    EXPECT_EQ(s["prefs"]["FirstPlay"], 0);
    EXPECT_EQ(s["vars"]["gameMode"], "Basic");
    EXPECT_EQ(s["remote"].size(), 23u);

    // The managers come up in their fixed order.
    const std::string& text = log.text();
    size_t at = 0;
    for (const char* name :
         {"GeneralVariables", "PopupMgr", "AudioMgr", "PrefabsMgr", "GameEvents", "TutorialMgr",
          "GameDataMgr", "UIMgr", "RemoteConfigMgr", "SpriteMgr", "MaterialMgr", "UltilEffect"}) {
        // Each search begins at the previous hit, so a manager logged too early is not found and
        // fails the test even though its line exists.
        size_t found = text.find(std::string("GAME: created ") + name, at);
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order";
        at = found;
    }
}

// The root comes with the Home scene, frames after the launcher built the run's services from its
// configuration and data folder; it must start on those, not on empty stand-ins.
TEST_F(GameStartup, ARootBroughtByALaterSceneRunsOnTheLaunchersServices) {
    engine::LaunchOptions options = Options();
    options.scene.clear();  // the loading scene first
    engine::Runtime runtime(options);
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    EXPECT_EQ(game::GameMgr::instance, nullptr);
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    // Waits for the root and its adsMgr for at most 2000 steps of 1/144 s, about 13.9 seconds of
    // game time, so a root that never comes ends in the assertion below rather than a hang.
    for (int i = 0; i < 2000 && !(game::GameMgr::instance && game::GameMgr::instance->adsMgr); ++i)
        backend.Advance(1.0 / 144);
    game::GameMgr* root = game::GameMgr::instance;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->services().dataDir, data.path());
    EXPECT_EQ(root->services().config.GetString("app.packageId"),
              runtime.config().GetString("app.packageId"));
    EXPECT_FALSE(log.Contains("no \"ads\" section")) << log.text();
}

TEST_F(GameStartup, AFaultyContentTableStopsStartupWithTheReasonAndAFailureStatus) {
    // Replaces the good table from SetUp before the runtime is built. The bad cell, fast, stands
    // in row 2, column 2 with the header as row 1, which is the position dataMode:2:2 expected in
    // the log.
    std::ofstream(content.path() / "dataMode.csv") << "Mode,timeLoop\nGym,fast\n";
    engine::Runtime runtime(Options());
    game::GameLauncher launcher(runtime);
    launcher.Start();
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    backend.Advance(3);
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_EQ(runtime.exitCode(), 1);
    EXPECT_TRUE(log.Contains("dataMode:2:2")) << log.text();
    EXPECT_EQ(runtime.Snapshot()["panels"], nlohmann::json::array());
}

TEST_F(GameStartup, ReturningFromTheBackgroundClearsTheCauseAndGoingThereKeepsIt) {
    engine::Runtime runtime(Options());
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    backend.Advance(0.1);
    game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::ShowAds;
    runtime.SetForeground(false);
    EXPECT_EQ(game::GeneralVariables::causeLeaveGame, game::CauseLeaveGame::ShowAds);
    runtime.SetForeground(true);
    EXPECT_EQ(game::GeneralVariables::causeLeaveGame, game::CauseLeaveGame::None);
}

TEST_F(GameStartup, TimingServicesCountRealOrGameTimeAsTheyShould) {
    engine::Runtime runtime(Options());
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    engine::HeadlessBackend backend(runtime, 0.1);
    backend.Advance(0.1);
    game::GameMgr* root = game::GameMgr::instance;
    ASSERT_NE(root, nullptr);
    bool real = false, scaled = false, done = false;
    std::vector<float> steps;
    root->DelayAction(2, [&] { real = true; });
    root->DelayActionUseCoroutine(2, [&] { scaled = true; });
    // With game time stopped, only the real-time delay can run out. The other needs the next
    // advance, at scale 1, to finish; 2.05 rather than 2 leaves a margin past the two-second mark.
    runtime.world().SetTimeScale(0);
    backend.Advance(2.05);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    runtime.world().SetTimeScale(1);
    backend.Advance(2.05);
    EXPECT_TRUE(scaled);

    // Counting 3 down by 1 reports the time left after each step, 2, 1 and 0, without the starting
    // 3, and then calls the completion callback.
    root->StartCountDownt(
        3, 1, [&](float left) { steps.push_back(left); }, [&] { done = true; });
    backend.Advance(3.05);
    EXPECT_EQ(steps, (std::vector<float>{2, 1, 0}));
    EXPECT_TRUE(done);
    bool onlyDone = false;
    // A zero-length countdown must finish inside the call, since no time is advanced before the
    // check. The step callback resets the flag, so a step reported after completion would fail.
    root->StartCountDownt(
        0, 1, [&](float) { onlyDone = false; }, [&] { onlyDone = true; });
    EXPECT_TRUE(onlyDone);
}

}  // namespace
