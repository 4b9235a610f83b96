// The whole game, headless and in-process, taken into a Basic game: the real main scene, content,
// stage and screens, with the automation driver on top for gestures and snapshots. The AppLovin
// side of the ad façade is a recording fake, so a test decides whether a rewarded video grants its
// reward.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingAds.h"
#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScreenGeometry.h"
#include "game/ads/AdsMgr.h"
#include "game/core/BeatMode.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMgr.h"
#include "game/ui/gameplay/BeatButton.h"
#include "support/TempFolder.h"

namespace gameplay_ui_testing {

using nlohmann::json;

class GameplayScreenTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60.0;

    testing_support::TempFolder data;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<game::GameLauncher> launcher;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Driver> driver;
    RecordingAds* ads = nullptr;
    // The real adapter is kept until the run is over: the simulated network may still call it.
    std::unique_ptr<game::BaseAds> realApplovin;

    void SetUp() override {
        // Setting the roots empties the resource cache; keeping it spares every test the seconds of
        // loading the singers' clips again.
        const std::vector<std::filesystem::path> roots{BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR};
        if (engine::Resources::Instance().roots() != roots) engine::Resources::Instance().SetRoots(roots);
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.scene = "Scenes/Home";
        o.dt = kDt;
        o.seed = 7;
        o.seedGiven = true;
        runtime = std::make_unique<engine::Runtime>(o);
        launcher = std::make_unique<game::GameLauncher>(*runtime);
        ASSERT_TRUE(launcher->Start());
        backend = std::make_unique<engine::HeadlessBackend>(*runtime, kDt);
        driver = std::make_unique<engine::Driver>(*runtime, *backend);
        launcher->AttachDriver(*driver);
        // The collapsible banner would open over the palette; these tests play with it closed.
        backend->RunFrames(1);  // the root builds the ad networks on its first frame
        Send({{"cmd", "ads"}, {"network", "admob"}, {"set", {{"fill", false}}}});
        backend->Advance(2.1);  // past the start-up delay: the home screen is up
        ASSERT_NE(game::GameMgr::instance, nullptr);
        ASSERT_NE(game::GameMgr::instance->gameplayMgr, nullptr) << "the main scene has no stage";
        ASSERT_NE(game::GameMgr::instance->adsMgr, nullptr);
        auto& networks = game::GameMgr::instance->adsMgr->dictAdsNetwork;
        realApplovin = std::move(networks[game::AdsNetwork::Applovin]);
        auto fake = std::make_unique<RecordingAds>();
        ads = fake.get();
        networks[game::AdsNetwork::Applovin] = std::move(fake);
    }

    void TearDown() override {
        driver.reset();
        backend.reset();
        launcher.reset();
        runtime.reset();
        realApplovin.reset();
        VondelFramework::SimplePool::Clear();
        engine::Application::Instance().Reset();
        ResetSharedState();
    }

    static void ResetSharedState() {
        using G = game::GeneralVariables;
        G::beatModeSelected = game::BeatMode::Gym;
        G::gameMode = game::GameMode::Basic;
        G::isDraggingBeat = false;
        G::isAutoPlayRandom = false;
        G::slotSelected = nullptr;
        G::backgroundSelected = game::BackgroundType::NightCity;
    }

    game::GameMgr& Root() { return *game::GameMgr::instance; }
    game::GameplayMgr& Stage() { return *Root().gameplayMgr; }
    game::UIGameplay& Screen() { return *Root().uiMgr->uiGameplay; }
    std::vector<game::SlotBeatController*> Slots() { return Stage().BasicSlots(); }

    // Into a Basic game of `theme` through the scene flow, past its loading overlay; the tutorial is
    // marked as seen unless a test wants the first game ever.
    void EnterBasicGame(game::BeatMode theme = game::BeatMode::Gym, bool firstGameEver = false) {
        if (!firstGameEver) game::PrefsMgr::SetValue(game::PrefKeyDeclare::FirstEnterGameplay, false);
        game::GeneralVariables::gameMode = game::GameMode::Basic;
        game::GeneralVariables::beatModeSelected = theme;
        Root().sceneMgr->LoadGameplay();
        backend->Advance(0.5);
        ASSERT_NE(Root().uiMgr->uiGameplay, nullptr);
        ASSERT_TRUE(Screen().gameObject()->activeInHierarchy());
    }
    // Back to the home screen, as the home button does.
    void LeaveGame() {
        Root().sceneMgr->BackToHome();
        backend->Advance(1.5);
    }

    void Frames(int n) { backend->RunFrames(n); }
    json Send(const json& command) {
        json answer = json::parse(driver->HandleLine(command.dump()));
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    json State() { return Send({{"cmd", "state"}}); }

    const std::vector<std::string>& Beats() { return Screen().PaletteBeatIds(); }
    game::BeatButton& Button(const std::string& id) {
        game::BeatButton* b = Screen().ButtonOf(id);
        EXPECT_NE(b, nullptr) << id;
        return *b;
    }
    std::string FreeBeat(int nth = 0) {
        for (const std::string& id : Beats())
            if (!Button(id).IsAds() && nth-- == 0) return id;
        ADD_FAILURE() << "no free beat";
        return {};
    }
    std::string LockedBeat() {
        for (const std::string& id : Beats())
            if (Button(id).IsAds()) return id;
        ADD_FAILURE() << "no locked beat in the theme";
        return {};
    }

    static json Point(engine::Vec2 p) { return {{"screen", {p.x, p.y}}}; }
    static engine::Vec2 ScreenOf(const engine::GameObject& o) {
        auto p = engine::ScreenPointOf(o);
        EXPECT_TRUE(p.has_value()) << o.name();
        return p.value_or(engine::Vec2{});
    }
    engine::Vec2 ScreenOf(const std::string& beat) { return ScreenOf(*Button(beat).gameObject()); }
    // A point on the singer of a slot (its collider's centre).
    static engine::Vec2 ScreenOf(game::SlotBeatController* slot) { return ScreenOf(*slot->gameObject()); }

    // Press on `from`, move, release over `to`, then one more frame: the drop happens on the first
    // frame without a touch.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        Send({{"cmd", "drag"}, {"from", Point(from)}, {"to", Point(to)}, {"frames", 8}});
        Frames(1);
    }
    void DragBeatTo(const std::string& beat, game::SlotBeatController* slot) {
        Drag(ScreenOf(beat), ScreenOf(slot));
    }
    void Tap(engine::Vec2 p) {
        Send({{"cmd", "touch"}, {"phase", "down"}, {"x", p.x}, {"y", p.y}});
        Send({{"cmd", "touch"}, {"phase", "up"}, {"x", p.x}, {"y", p.y}});
        Frames(1);
    }
    void TapNamed(const std::string& name) {
        Send({{"cmd", "tap"}, {"name", name}, {"under", "UIGameplay"}});
        Frames(1);
    }
    bool ChildShown(const std::string& name, const std::string& under = "UIGameplay") {
        json found = Send({{"cmd", "find"}, {"name", name}, {"under", under}});
        return found.value("found", false) && found.value("activeInHierarchy", false);
    }
    bool PanelShown(const std::string& panel) {
        json panels = State()["panels"];
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
    }
};

}  // namespace gameplay_ui_testing
