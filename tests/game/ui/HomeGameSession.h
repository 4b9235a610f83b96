// HomeGameSession: the whole game, headless, on the packaged content, driven through the automation
// driver as a player would drive it: start-up to the home screen, taps by object name, snapshots.
// Each session has its own data folder (settings, remote values) and a configuration that fetches
// nothing from the network; a test may pre-seed the remote values of the folder before it starts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/scenes/SceneMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "sdk/remoteconfig/RemoteConfigStore.h"
#include "support/TempFolder.h"

namespace homeui_testing {

using nlohmann::json;

// Whether a JSON list (the snapshot's "panels", say) holds `item`.
inline bool Contains(const json& list, const std::string& item) {
    for (const json& entry : list)
        if (entry == item) return true;
    return false;
}

class HomeGameSession {
  public:
    explicit HomeGameSession(const std::filesystem::path& dataDir, const std::filesystem::path& configFile) {
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = dataDir;
        o.configFile = configFile;
        o.scene = "Scenes/Home";
        runtime_ = std::make_unique<engine::Runtime>(o);
        launcher_ = std::make_unique<game::GameLauncher>(*runtime_);
        started_ = launcher_->Start();
        backend_ = std::make_unique<engine::HeadlessBackend>(*runtime_, 1.0 / 144);
        driver_ = std::make_unique<engine::Driver>(*runtime_, *backend_);
        launcher_->AttachDriver(*driver_);
    }
    ~HomeGameSession() {
        driver_.reset();
        backend_.reset();
        launcher_.reset();
        runtime_.reset();
        VondelFramework::SimplePool::Clear();
        engine::Application::Instance().Reset();
    }

    bool started() const { return started_; }
    engine::Runtime& runtime() { return *runtime_; }

    json Send(const json& command) { return driver_->Handle(command); }
    void Advance(double seconds) { Send({{"cmd", "advance"}, {"seconds", seconds}}); }
    json State() { return Send({{"cmd", "state"}}); }
    // Taps the object and lets the frame after the release run; fails the test when it cannot.
    void Tap(const std::string& name, const std::string& under = "") {
        json c = {{"cmd", "tap"}, {"name", name}};
        if (!under.empty()) c["under"] = under;
        json answer = Send(c);
        ASSERT_TRUE(answer.value("ok", false)) << "tap " << name << ": " << answer.dump();
    }
    json Find(const std::string& name, const std::string& under = "") {
        json c = {{"cmd", "find"}, {"name", name}};
        if (!under.empty()) c["under"] = under;
        return Send(c);
    }
    bool IsShown(const std::string& name, const std::string& under = "") {
        json found = Find(name, under);
        return found.value("found", false) && found.value("activeInHierarchy", false);
    }
    // Past the start-up delay and the transition overlay, with the home screen up and taking taps.
    void ReachHome() { Advance(2.5); }
    // Past the transition overlay that covers every switch between home and a game.
    void AwaitSwitch() { Advance(0.5); }
    // Into a Basic game of `theme`, past the first game's how-to and the medium-rectangle ad that
    // follows the switch, with the gameplay screen taking taps.
    void EnterBasicGame(const std::string& theme) {
        Tap(theme, "UIHome");
        AwaitSwitch();
        if (IsShown("bt_close", "PopupTutorial")) Tap("bt_close", "PopupTutorial");
        Advance(1.2);
        const json panels = State()["panels"];
        bool mediumAdShown = false;
        for (const json& panel : panels) mediumAdShown = mediumAdShown || panel == "PopupAdsMedium";
        if (mediumAdShown) {
            Advance(3.2);  // its close button comes after a count-down
            Tap("bt_close", "PopupAdsMedium");
        }
    }

  private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<game::GameLauncher> launcher_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::unique_ptr<engine::Driver> driver_;
    bool started_ = false;
};

// One data folder and configuration, shared by the sessions of a test (a later session is a
// later launch of the same installation).
class HomeGameTest : public ::testing::Test {
  protected:
    testing_support::TempFolder data, config;
    engine::log::Capture log;

    void TearDown() override {
        game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::None;
        game::GeneralVariables::gameMode = game::GameMode::Basic;
        game::GeneralVariables::beatModeSelected = game::BeatMode::Gym;
        game::GeneralVariables::backgroundSelected = game::BackgroundType::NightCity;
    }

    // Remote values as activated in an earlier run: this launch starts with them.
    void SeedRemoteValues(const sdk::RemoteValues& values) {
        std::string problem;
        ASSERT_TRUE(
            sdk::RemoteConfigStore(data.path() / sdk::RemoteConfigStore::kFileName).Save(values, problem))
            << problem;
    }

    // A launch with `overrides` merged over the test configuration.
    std::unique_ptr<HomeGameSession> Launch(const json& overrides = json::object()) {
        // No AdMob fill: its collapsible banner would sit over the screens under test. Rewarded
        // videos are short and close themselves.
        json file = {
            {"remoteConfig", {{"url", ""}}},
            {"adSimulation",
             {{"admob", {{"fill", false}}},
              {"applovin", {{"rewardSeconds", 0.4}, {"autoCloseSeconds", 0.5}, {"countdownSeconds", 0}}}}}};
        file.merge_patch(overrides);
        std::ofstream(config.path() / "home.json") << file.dump();
        auto session = std::make_unique<HomeGameSession>(data.path(), config.path() / "home.json");
        EXPECT_TRUE(session->started());
        return session;
    }
};

}  // namespace homeui_testing
