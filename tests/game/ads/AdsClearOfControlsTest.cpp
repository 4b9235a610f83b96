// No control of the game under an ad, in the packaged game with both simulated networks: the
// buttons of every open popup lie clear of every ad on screen (an expanded collapsible banner is
// hidden while a popup is open and back when none is), and the home list with its footer, the
// singers' heads of the stage and of every audition row layout, and the audition's tap-to-start lie
// clear of the native card and the bottom banners (the collapsible one collapsed).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AdClocks.h"
#include "engine/app/Runtime.h"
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
            return r && r->uiMgr && r->uiMgr->uiHome && Active("AdCollapExpanded") &&
                   Active("nativeAdsHeader");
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
        game_test::ResetAdClocks();
    }

    engine::GameObject* Find(const std::string& name) const {
        return engine::FindInWorld(runtime->world(), name);
    }
    bool Active(const std::string& name) const {
        engine::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    game::GameMgr& root() const { return *game::GameMgr::instance; }

    // The ads on screen now; `expanded`: with the expanded part of a collapsible banner.
    std::vector<Placed> Ads(bool expanded) const {
        std::vector<Placed> out;
        for (const char* name :
             {"AdBanner", "AdCollapBanner", "AdMRec", "nativeAdsHeader", "AdCollapExpanded"}) {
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
    static std::vector<Placed> Heads(const std::vector<game::SlotBeatController*>& slots) {
        std::vector<Placed> out;
        for (game::SlotBeatController* s : slots)
            if (auto r = engine::ScreenRectOf(*s->gameObject()); r && s->gameObject()->activeInHierarchy())
                out.push_back({"slot " + std::to_string(out.size()),
                               {r->x, r->y + r->h - kHeadPixels, r->w, kHeadPixels}});
        return out;
    }
    std::vector<Placed> Heads() const { return Heads(root().gameplayMgr->BasicSlots()); }
    Placed Named(engine::GameObject& under, const char* name) const {
        engine::Transform* found =
            VondelFramework::TransformExtension::FindTransformRecursive(&under.transform(), name);
        EXPECT_NE(found, nullptr) << name;
        auto r = found ? engine::ScreenRectOf(found->gameObject()) : std::nullopt;
        return {name, r.value_or(engine::Rect{})};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect both = engine::Rect::Intersect(a, b);
        return both.w > 0 && both.h > 0;
    }
    static void ExpectClear(const std::vector<Placed>& controls, const std::vector<Placed>& ads) {
        for (const Placed& c : controls)
            for (const Placed& ad : ads)
                EXPECT_FALSE(Overlap(c.rect, ad.rect)) << c.name << " lies under " << ad.name;
    }
    static void ExpectApart(const std::vector<Placed>& items) {
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(Overlap(items[i].rect, items[j].rect))
                    << items[i].name << " overlaps " << items[j].name;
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
        // The theme list, the mini-games caption and the footer rows: under no ad and none over another.
        SCOPED_TRACE("home");
        engine::GameObject& home = *root().uiMgr->uiHome->gameObject();
        std::vector<Placed> shown = ButtonsUnder(home);
        for (const char* caption : {"txt_subtitle", "txt_minigames"}) shown.push_back(Named(home, caption));
        for (const char* footer : {"bt_audition", "bt_snakegame", "bt_mysongs", "bt_rate", "bt_openmix"})
            EXPECT_TRUE(Active(footer)) << footer;
        ExpectClear(shown, Ads(false));
        ExpectApart(shown);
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
    for (auto [name, layer] :
         {std::pair{game::UIName::PopupSetting, game::CanvasType::CanvasPopupGameplay},
          std::pair{game::UIName::PopupChooseBackground, game::CanvasType::CanvasPopupGameplay}}) {
        SCOPED_TRACE(static_cast<int>(name));
        root().popupMgr->ShowPopup(name, layer);
        backend->Advance(0.1);
        ExpectOpenPopupsClear();
        root().popupMgr->HidePopUp(name);
        backend->Advance(0.1);
    }
}

// Every audition layout, two to four rows, keeps its heads below the native card; the tap-to-start,
// covered by the entry's medium rectangle while it shows, is clear of every ad once it has closed.
TEST_F(AdsClearOfControls, AuditionRowsAndTapToStartKeepClearOfTheAds) {
    game::GeneralVariables::gameMode = game::GameMode::Audition;
    game::GeneralVariables::levelAuditionSelected = 2;  // a hard level: the most steps
    root().sceneMgr->LoadGameplay();
    backend->Advance(1.0);
    root().popupMgr->HidePopUp(game::UIName::PopupTutorialAudition);
    for (int i = 0; i < 100 && root().popupMgr->CheckPopupActive(game::UIName::PopupAdsMedium); ++i)
        backend->Advance(0.1);
    root().popupMgr->HidePopUp(game::UIName::PopupAdsMedium);
    backend->Advance(0.1);
    ASSERT_TRUE(root().popupMgr->OpenPopups().empty());
    ASSERT_TRUE(Active("nativeAdsHeader"));
    ASSERT_TRUE(Active("bt_TapToStart"));
    ExpectClear({{"bt_TapToStart", *engine::ScreenRectOf(*Find("bt_TapToStart"))}}, Ads(true));

    game::GameplayMgr& stage = *root().gameplayMgr;
    const int perRow = static_cast<int>(std::floor(stage.widthView / stage.minDistance2Slot));
    for (int rows : {2, 3, 4}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        stage.InitSlotsAudition(perRow * (rows - 1) + 1);
        backend->Advance(0.1);
        std::set<float> heights;
        for (game::SlotBeatController* s : stage.AuditionSlots())
            if (s->gameObject()->activeSelf()) heights.insert(s->transform().localPosition().y);
        ASSERT_EQ(heights.size(), static_cast<size_t>(rows));
        ExpectClear(Heads(stage.AuditionSlots()), Ads(false));
    }
}

}  // namespace
