// No control of the game under an ad, in the packaged game with both simulated networks: the
// buttons of every open popup lie clear of every ad on screen (an expanded collapsible banner is
// hidden while a popup is open and back when none is), and the home list and the singers' heads
// lie clear of the native card and the bottom banners.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/backend/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSearch.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenGeometry.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/UIHome.h"
#include "game/ui/UIMgr.h"
#include "game/ui/UIName.h"
#include "support/TempFolder.h"

namespace {

constexpr double kDt = 1.0 / 48;
constexpr float kHeadPixels = 130;  // the top of a singer's touch area: its head

struct Placed {
    std::string name;
    engine::Rect rect;
};

class AdsClearOfControls : public ::testing::Test {
  protected:
    testing_support::TempFolder data;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<game::GameLauncher> launcher;
    std::unique_ptr<engine::HeadlessBackend> backend;

    void SetUp() override {
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.scene = "Scenes/Home";
        runtime = std::make_unique<engine::Runtime>(o);
        engine::Application::Instance().SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        launcher = std::make_unique<game::GameLauncher>(*runtime);
        ASSERT_TRUE(launcher->Start());
        backend = std::make_unique<engine::HeadlessBackend>(*runtime, kDt);
        // Up once the expanded collapsible banner and the native card are on screen.
        auto up = [this] {
            game::GameMgr* r = game::GameMgr::instance;
            return r && r->uiMgr && r->uiMgr->uiHome && Active("AdCollapExpanded") && Active("nativeAdsHeader");
        };
        for (int i = 0; i < 200 && !up(); ++i) backend->Advance(0.1);
        ASSERT_TRUE(up());
        ASSERT_TRUE(Active("AdCollapExpanded"));
        ASSERT_TRUE(Active("nativeAdsHeader"));
    }
    void TearDown() override {
        backend.reset();
        launcher.reset();
        runtime.reset();
        VondelFramework::SimplePool::Clear();
        engine::Application::Instance().Reset();
        game::GeneralVariables::causeLeaveGame = game::CauseLeaveGame::None;
        const float never = std::numeric_limits<float>::lowest();
        game::TimeMgr::lastTimeShowInter = game::TimeMgr::lastTimeShowReward =
            game::TimeMgr::lastTimeShowCollapsible = never;
    }

    engine::GameObject* Find(const std::string& name) const { return engine::FindInWorld(runtime->world(), name); }
    bool Active(const std::string& name) const {
        engine::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    game::GameMgr& root() const { return *game::GameMgr::instance; }

    // The ads on screen now; `expanded`: with the expanded part of a collapsible banner.
    std::vector<Placed> Ads(bool expanded) const {
        std::vector<Placed> out;
        for (const char* name : {"AdBanner", "AdCollapBanner", "AdMRec", "nativeAdsHeader", "AdCollapExpanded"}) {
            if (!expanded && std::string(name) == "AdCollapExpanded") continue;
            if (!Active(name)) continue;
            if (auto r = engine::ScreenRectOf(*Find(name))) out.push_back({name, *r});
        }
        return out;
    }
    static std::vector<Placed> ButtonsUnder(const engine::GameObject& panel) {
        std::vector<engine::Button*> buttons;
        panel.GetComponentsInChildren(buttons);
        std::vector<Placed> out;
        for (engine::Button* b : buttons)
            if (auto r = engine::ScreenRectOf(*b->gameObject())) out.push_back({b->gameObject()->name(), *r});
        return out;
    }
    std::vector<Placed> Heads() const {
        std::vector<Placed> out;
        for (game::SlotBeatController* s : root().gameplayMgr->BasicSlots())
            if (auto r = engine::ScreenRectOf(*s->gameObject()))
                out.push_back({"slot " + std::to_string(out.size()),
                               {r->x, r->y + r->h - kHeadPixels, r->w, kHeadPixels}});
        return out;
    }
    static void ExpectClear(const std::vector<Placed>& controls, const std::vector<Placed>& ads) {
        for (const Placed& c : controls)
            for (const Placed& ad : ads)
                EXPECT_FALSE(engine::Rect::Intersect(c.rect, ad.rect).w * engine::Rect::Intersect(c.rect, ad.rect).h > 0)
                    << c.name << " lies under " << ad.name;
    }
    void ExpectOpenPopupsClear() {
        const std::vector<engine::GameObject*> open = root().popupMgr->OpenPopups();
        ASSERT_FALSE(open.empty());
        EXPECT_FALSE(Active("AdCollapExpanded")) << "an expanded banner over an open popup";
        for (engine::GameObject* popup : open) {
            SCOPED_TRACE(popup->name());
            ExpectClear(ButtonsUnder(*popup), Ads(true));
        }
    }
};

TEST_F(AdsClearOfControls, PopupsHomeAndStageKeepTheirControlsAndHeadsClearOfTheAds) {
    {
        SCOPED_TRACE("home");
        engine::GameObject& home = *root().uiMgr->uiHome->gameObject();
        ExpectClear(ButtonsUnder(home), Ads(false));
        engine::Transform* subtitle = VondelFramework::TransformExtension::FindTransformRecursive(&home.transform(), "txt_subtitle");
        ASSERT_NE(subtitle, nullptr);
        ExpectClear({{"txt_subtitle", *engine::ScreenRectOf(subtitle->gameObject())}}, Ads(false));
    }
    // The first game opens the tutorial over the stage.
    game::GeneralVariables::gameMode = game::GameMode::Basic;
    game::GeneralVariables::beatModeSelected = game::BeatMode::Gym;
    root().sceneMgr->LoadGameplay();
    backend->Advance(1.0);
    ASSERT_TRUE(root().popupMgr->CheckPopupActive(game::UIName::PopupTutorial));
    {
        SCOPED_TRACE("tutorial");
        ExpectOpenPopupsClear();
    }
    // Closed, with no popup left, the expanded banner is back.
    root().popupMgr->HidePopUp(game::UIName::PopupTutorial);
    root().popupMgr->HidePopUp(game::UIName::PopupAdsMedium);
    backend->Advance(0.1);
    EXPECT_TRUE(root().popupMgr->OpenPopups().empty());
    EXPECT_TRUE(Active("AdCollapExpanded"));

    // A full band.
    std::vector<game::SlotBeatController*> slots = root().gameplayMgr->BasicSlots();
    slots.back()->UnlockSlot();
    const std::vector<std::string>& beats = root().gameplayMgr->idBeatAvailables;
    for (size_t i = 0; i < slots.size() && i < beats.size(); ++i) slots[i]->ApplyBeat(beats[i], false);
    backend->Advance(0.5);
    {
        SCOPED_TRACE("full band");
        ExpectClear(Heads(), Ads(false));
    }
    for (auto [name, layer] : {std::pair{game::UIName::PopupSetting, game::CanvasType::CanvasPopupGameplay},
                               std::pair{game::UIName::PopupChooseBackground, game::CanvasType::CanvasPopupGameplay}}) {
        SCOPED_TRACE(static_cast<int>(name));
        root().popupMgr->ShowPopup(name, layer);
        backend->Advance(0.1);
        ExpectOpenPopupsClear();
        root().popupMgr->HidePopUp(name);
        backend->Advance(0.1);
    }
}

}  // namespace
