// The platform services inside the running game: created by the root in their places, the consent
// form shown right after the home screen on a fresh install that needs consent, the daily
// reminders scheduled, and all of it visible to the driver.
// (Rename to .cpp once GameMgr creates the service managers.)
#include <gtest/gtest.h>

#include <fstream>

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
#include "game/services/GDPRMgr.h"
#include "game/ui/SimplePool.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

class ServicesStartup : public ::testing::Test {
  protected:
    // Both folders start empty for each test, so the game sees a new installation with no saved
    // answer or progress.
    testing_support::TempFolder data, config;
    // Capturing starts with the fixture, before the runtime exists, so the creation messages of
    // the start are in the text.
    engine::log::Capture log;

    void TearDown() override {
        // The runtime and launcher are locals of the test body and are already gone here; what is
        // left are the statics, which would carry over into the next test.
        VondelFramework::SimplePool::Clear();
        engine::Application::Instance().Reset();
        game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::None;
    }
    engine::LaunchOptions Options(const std::string& overrides) {
        // The file is written and closed by the end of this statement, before the caller builds a
        // Runtime from the returned options.
        std::ofstream(config.path() / "services.json") << overrides;
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.configFile = config.path() / "services.json";
        o.scene = "Scenes/Home";
        return o;
    }
};

TEST_F(ServicesStartup, AFreshInstallNeedingConsentShowsTheFormRightAfterTheHomeScreen) {
    // No answer is configured, so the form waits for the tap below.
    engine::Runtime runtime(Options(R"({"consent": {"required": true, "choice": "pending"}})"));
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    launcher.AttachHeadless(backend);
    engine::Driver driver(runtime, backend);
    launcher.AttachDriver(driver);
    auto send = [&](const std::string& line) { return json::parse(driver.HandleLine(line)); };

    // The checks close in on the moment: at 1.8 s no panel is up and the form is merely loaded, at
    // 2.0 s the home screen and the open form are both there.
    send(R"({"cmd":"advance","seconds":1.8})");
    json s = send(R"({"cmd":"state"})");
    EXPECT_EQ(s["panels"], json::array());
    EXPECT_EQ(s["dialogs"]["consent"]["formLoaded"], true);  // loaded before the completion
    EXPECT_EQ(s["dialogs"]["consent"]["shown"], json::array());

    send(R"({"cmd":"advance","seconds":0.2})");
    s = send(R"({"cmd":"state"})");
    EXPECT_EQ(s["panels"], json::array({"UIHome"}));
    EXPECT_EQ(s["dialogs"]["consent"]["shown"], json::parse(R"([{"open":true,"outcome":""}])"));
    json found = send(R"({"cmd":"find","name":"PopupConsent"})");
    EXPECT_EQ(found["activeInHierarchy"], true) << found.dump();

    // The search is limited to PopupConsent because the review panel has a bt_accept as well.
    json tap = send(R"({"cmd":"tap","name":"bt_accept","under":"PopupConsent"})");
    ASSERT_TRUE(tap["ok"]) << tap.dump();
    send(R"({"cmd":"frames","n":2})");
    s = send(R"({"cmd":"state"})");
    EXPECT_EQ(s["dialogs"]["consent"]["shown"], json::parse(R"([{"open":false,"outcome":"consent"}])"));
    EXPECT_EQ(s["vars"]["causeLeaveGame"], "ShowAds");
    EXPECT_EQ(send(R"({"cmd":"find","name":"PopupConsent"})")["activeInHierarchy"], false);
}

TEST_F(ServicesStartup, TheRootCreatesTheServiceManagersInTheirPlacesAndSchedulesTheReminders) {
    engine::Runtime runtime(Options("{}"));
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    backend.Advance(2.0);
    const std::string& text = log.text();
    size_t at = 0;
    for (const char* name : {"UIMgr", "ServerMgr", "RemoteConfigMgr", "SpriteMgr", "MaterialMgr", "GDPRMgr",
                             "UltilEffect", "NotificationMgr", "InAppReviewMgr"}) {
        // Each search starts where the previous name was found, so a manager created too early is
        // not found again and fails as out of order. Other messages may lie in between.
        size_t next = text.find(std::string("GAME: created ") + name, at);
        ASSERT_NE(next, std::string::npos) << name << " missing or out of order";
        at = next;
    }
    json s = runtime.Snapshot();
    // Indexing a missing key of a non-const json yields null, so this also fails when the section
    // is absent.
    ASSERT_TRUE(s["notifications"].is_array());
    EXPECT_FALSE(s["notifications"].empty());
    for (const json& n : s["notifications"]) EXPECT_NE(n["status"], "Unknown") << n.dump();
    // No consent needed here: nothing shown, the cause untouched.
    EXPECT_EQ(s["dialogs"]["consent"]["shown"], json::array());
    EXPECT_EQ(s["vars"]["causeLeaveGame"], "None");
    // The review is made ready at the start without being shown.
    EXPECT_EQ(s["dialogs"]["review"]["prepared"], true);
}

// A folder standing where the outbox file should be once left the game on its loading screen.
TEST_F(ServicesStartup, AnOutboxThatCannotBeUsedIsReportedAndTheGameGoesOnToTheHomeScreen) {
    // A directory under the outbox's name makes opening the file fail for any user, whatever the
    // permissions. It has to be there before the game starts.
    std::filesystem::create_directory(data.path() / "analytics.jsonl");
    engine::Runtime runtime(Options("{}"));
    game::GameLauncher launcher(runtime);
    ASSERT_TRUE(launcher.Start());
    engine::HeadlessBackend backend(runtime, 1.0 / 144);
    backend.Advance(2.5);
    json s = runtime.Snapshot();
    EXPECT_EQ(s["panels"], json::array({"UIHome"})) << log.text();
    EXPECT_TRUE(log.Contains("cannot use " + (data.path() / "analytics.jsonl").string())) << log.text();
    ASSERT_TRUE(s["analytics"].is_array());
    EXPECT_FALSE(s["analytics"].empty()) << "events are still recorded";
}

}  // namespace
