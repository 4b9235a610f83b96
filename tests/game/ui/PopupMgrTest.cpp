/*
 * Tests PopupMgr on a scene built in code: what its constructor finds and demands, how panels are
 * created, reused, stacked and hidden, how layers are switched, and how panels and toasts are
 * fitted to the screen. Each test builds the scene first, then the manager, then shows and hides
 * panels through it. The TestPanel component on the written templates records its hooks in the
 * fixture's log, which gives the tests the exact order of a panel's life.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "PanelTestWorld.h"
#include "engine/core/ContentError.h"
#include "engine/core/RectTransform.h"
#include "game/core/EnumText.h"
#include "game/ui/UIConfig.h"

using engine::GameObject;
using engine::Vec2;
using game::CanvasType;
using game::PopupMgr;
using game::UIName;
using panel_testing::Lines;

namespace {

// The hooks of a first show, all run inside ShowPopup. OnFirstFrame is absent because it waits for
// the next world step.
const Lines kCreatedAndShown = {"LoadPrefab", "GetAllComponents", "SetUIEvents", "AddDelegateEvent",
                                "OnShown"};

// Returns the message of an exception of type E. When nothing is thrown the text is "(no error)",
// which contains none of the names searched for, so those checks fail. An exception of another
// type passes through and fails the test.
template <class E>
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

class PopupMgrTest : public panel_testing::PanelTestWorld {
  protected:
    void SetUp() override {
        PanelTestWorld::SetUp();
        // The temp folder comes first among the roots, so these stand in for packaged panels of
        // the same path. PopupSnakeGameFailed gets no template, and the test of failing requests
        // depends on that.
        WritePanel("UI/PopupSetting");
        WritePanel("UI/PopupTutorial");
        WritePanel("UI/UIHome");
    }
};

TEST_F(PopupMgrTest, ConstructionFindsTheLayersAndLoadingObjectsAndShowsTheLoadingScreen) {
    PopupMgr& mgr = MakePopupMgr();
    // The manager holds transforms while the World finds objects, so the owners' addresses are
    // compared.
    EXPECT_EQ(&mgr.trCanvasHome->gameObject(), world.Find("CanvasHome"));
    EXPECT_EQ(&mgr.trCanvasPopupHome->gameObject(), world.Find("CanvasPopupHome"));
    EXPECT_EQ(&mgr.trCanvasGameplay->gameObject(), world.Find("CanvasGameplay"));
    EXPECT_EQ(&mgr.trCanvasPopupGameplay->gameObject(), world.Find("CanvasPopupGameplay"));
    EXPECT_EQ(&mgr.trCanvasPopupGeneral->gameObject(), world.Find("CanvasPopupGeneral"));
    ASSERT_NE(mgr.ObjectLoading, nullptr);
    EXPECT_TRUE(mgr.ObjectLoading->activeSelf());  // built hidden, shown at construction
    ASSERT_NE(mgr.ObjectOverlayAllUI, nullptr);
    // The opposite of the loading screen: built shown and hidden by the constructor.
    EXPECT_FALSE(mgr.ObjectOverlayAllUI->activeSelf());
    EXPECT_EQ(mgr.loadingOverlay, world.Find("loadingOvelay"));
    EXPECT_EQ(mgr.goNativeHeader, world.Find("nativeAdsHeader"));
    ASSERT_NE(mgr.popupTextPrefab, nullptr);
    EXPECT_EQ(mgr.popupTextPrefab->name(), "PopupText");

    // Every table row gets its entry at construction, with the path filled in and the template
    // still empty.
    EXPECT_EQ(mgr.uiPrefabs.size(), game::UIConfig::UIPrefabPath().size());
    for (const auto& [name, info] : mgr.uiPrefabs) {
        EXPECT_EQ(info.uiResoucePath, game::UIConfig::UIPrefabPath().at(name).path);
        EXPECT_EQ(info.uiPrefab.get(), nullptr);  // loaded on first show only
    }
}

TEST_F(PopupMgrTest, AMissingLayerIsAnErrorNamingIt) {
    for (const auto& entry : VondelFramework::EnumNames<CanvasType>::list) {
        const std::string layer(entry.name);
        engine::World other;
        // The constructor searches the current World, so each pass makes its own scene current,
        // with one layer left out.
        other.MakeCurrent();
        BuildScene(other, layer);
        // The quotes are part of the search, so the message must give the layer's name whole and
        // quoted.
        EXPECT_NE(ErrorOf<engine::ContentError>([] { PopupMgr mgr(nullptr); }).find("'" + layer + "'"),
                  std::string::npos)
            << layer;
    }
    // The last of the local worlds is gone by now, so the fixture's own must be current again
    // before teardown.
    world.MakeCurrent();
}

TEST_F(PopupMgrTest, WithoutLoadingObjectsOrNativeAdHolderTheirStepsAreSkipped) {
    // Unlike the five layers, these objects are optional: the pointers stay null and panels can
    // still be shown.
    BuildScene(world, "", false);
    popupMgr = std::make_unique<PopupMgr>(nullptr);
    EXPECT_EQ(popupMgr->ObjectLoading, nullptr);
    EXPECT_EQ(popupMgr->ObjectOverlayAllUI, nullptr);
    EXPECT_EQ(popupMgr->loadingOverlay, nullptr);
    EXPECT_EQ(popupMgr->goNativeHeader, nullptr);
    EXPECT_NE(popupMgr->ShowPopup(UIName::UIHome), nullptr);
}

TEST_F(PopupMgrTest, AMissingOrUnfitToastTemplateIsAnErrorNamingIt) {
    BuildScene(world);
    engine::Resources::Instance().SetRoots({dir.path()});  // without the packaged assets
    EXPECT_NE(ErrorOf<engine::ContentError>([] { PopupMgr mgr(nullptr); }).find("UI/PopupText"),
              std::string::npos);

    // The template now exists but carries no component, so this second error must name the missing
    // component as well as the path.
    WriteText("UI/PopupText.json", R"({"name": "PopupText", "rect": {"stretch": true}})");
    engine::Resources::Instance().SetRoots({dir.path()});
    const std::string error = ErrorOf<engine::ContentError>([] { PopupMgr mgr(nullptr); });
    EXPECT_NE(error.find("UI/PopupText"), std::string::npos) << error;
    EXPECT_NE(error.find("PopupText component"), std::string::npos) << error;
}

TEST_F(PopupMgrTest, FirstShowCreatesThenShowsAndLaterShowsReuseTheInstance) {
    MakePopupMgr();
    // An unrelated child takes index 0, so index 1 for the panel shows that it was added on top.
    world.CreateGameObject("otherPopup", &Layer(CanvasType::CanvasPopupHome).gameObject());

    GameObject* panel = popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(popupMgr->LoadedTemplate(UIName::PopupSetting), nullptr);
    EXPECT_EQ(popupMgr->LoadedTemplate(UIName::PopupSetting)->name(), "PopupSetting");
    EXPECT_EQ(log, kCreatedAndShown);
    EXPECT_EQ(panel->transform().parent(), &Layer(CanvasType::CanvasPopupHome));
    EXPECT_EQ(panel->siblingIndex(), 1);  // over the popup already there
    EXPECT_TRUE(panel->survivesSceneChange());
    EXPECT_TRUE(popupMgr->CheckPopupActive(UIName::PopupSetting));

    // One step lets OnFirstFrame run before the panel is hidden, which fixes its place in the log
    // ahead of OnHidden.
    Run(kStep);
    popupMgr->HidePopUp(UIName::PopupSetting);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(popupMgr->CheckPopupActive(UIName::PopupSetting));

    EXPECT_EQ(popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome), panel);
    Run(kStep);
    Lines expected = kCreatedAndShown;
    // The second show adds only OnShown. A repeat of LoadPrefab or the other creation hooks would
    // mean that a new instance was made.
    expected.insert(expected.end(), {"OnFirstFrame", "OnHidden", "OnShown"});
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(popupMgr->CheckPopupActive(UIName::PopupSetting));
}

TEST_F(PopupMgrTest, ShowingTwiceStacksTwoInstancesAndOnlyTheLastOneTakenIsSeen) {
    MakePopupMgr();
    GameObject* first = popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome);
    // The first instance is still visible and so not free for reuse, which is why a second one is
    // created.
    GameObject* second = popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome);
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());

    popupMgr->HidePopUp(UIName::PopupSetting);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(popupMgr->CheckPopupActive(UIName::PopupSetting));  // although the first is visible

    // The manager still refers to the second instance, which is already hidden, so this call
    // changes nothing and the first stays visible.
    popupMgr->HidePopUp(UIName::PopupSetting);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(PopupMgrTest, NeverShownOrAlreadyHiddenPanelsAreLeftAlone) {
    MakePopupMgr();
    // Hiding a panel that was never shown must neither fail nor load its template.
    popupMgr->HidePopUp(UIName::UIGameplay);
    EXPECT_FALSE(popupMgr->CheckPopupActive(UIName::UIGameplay));
    EXPECT_EQ(popupMgr->LoadedTemplate(UIName::UIGameplay), nullptr);  // hiding loads nothing

    GameObject* home = popupMgr->ShowPopup(UIName::UIHome);
    popupMgr->HidePopUp(UIName::UIHome);
    // The second hide finds the panel already hidden and must leave it so.
    popupMgr->HidePopUp(UIName::UIHome);
    EXPECT_FALSE(home->activeSelf());
    EXPECT_FALSE(popupMgr->CheckPopupActive(UIName::UIHome));
}

TEST_F(PopupMgrTest, PopupLayersBringAReshownPanelToTheFrontBaseLayersKeepItsPlace) {
    MakePopupMgr();
    const struct {
        CanvasType layer;
        bool toFront;
    } cases[] = {
        {CanvasType::CanvasHome, false},        {CanvasType::CanvasGameplay, false},
        {CanvasType::CanvasPopupHome, true},    {CanvasType::CanvasPopupGameplay, true},
        {CanvasType::CanvasPopupGeneral, true},
    };
    for (const auto& c : cases) {
        const std::string label(game::EnumName(c.layer));
        GameObject* a = popupMgr->ShowPopup(UIName::PopupSetting, c.layer);
        GameObject* b = popupMgr->ShowPopup(UIName::PopupTutorial, c.layer);
        ASSERT_EQ(a->transform().parent(), &Layer(c.layer));
        // The index is read, not assumed to be 0, so the checks hold whatever the layer already
        // contains.
        const int aIndex = a->siblingIndex();
        EXPECT_EQ(b->siblingIndex(), aIndex + 1) << label;

        popupMgr->HidePopUp(UIName::PopupSetting);
        EXPECT_EQ(popupMgr->ShowPopup(UIName::PopupSetting, c.layer), a);
        if (c.toFront) {
            // In a layer holding just these two, a moves from index 0 to 1 and b drops from 1 to
            // 0. In a base layer a would return to 0.
            EXPECT_EQ(a->siblingIndex(), static_cast<int>(Layer(c.layer).gameObject().childCount()) - 1)
                << label;
            EXPECT_LT(b->siblingIndex(), a->siblingIndex()) << label;
        } else {
            EXPECT_EQ(a->siblingIndex(), aIndex) << label;
        }
        // Both are hidden before the next case, since showing a panel that is still visible would
        // stack another instance.
        popupMgr->HidePopUp(UIName::PopupSetting);
        popupMgr->HidePopUp(UIName::PopupTutorial);
    }
}

TEST_F(PopupMgrTest, SwitchingLayersOffAndOnHidesAndReshowsTheirPanelsWithoutClosingThem) {
    MakePopupMgr();
    // Each pair of calls switches a base layer and its popup layer together.
    const struct {
        void (PopupMgr::*deactivate)();
        void (PopupMgr::*activate)();
        CanvasType base, popup;
    } cases[] = {
        {&PopupMgr::DeactiveCanvasHome, &PopupMgr::ActiveCanvasHome, CanvasType::CanvasHome,
         CanvasType::CanvasPopupHome},
        {&PopupMgr::DeactiveCanvasGameplay, &PopupMgr::ActiveCanvasGameplay, CanvasType::CanvasGameplay,
         CanvasType::CanvasPopupGameplay},
    };
    for (const auto& c : cases) {
        GameObject* panel = popupMgr->ShowPopup(UIName::PopupSetting, c.popup);
        // Drops the creation hooks, so that the log compared below holds only what the switching
        // caused.
        log.clear();

        (popupMgr.get()->*c.deactivate)();
        EXPECT_FALSE(Layer(c.base).gameObject().activeSelf());
        EXPECT_FALSE(Layer(c.popup).gameObject().activeSelf());
        EXPECT_FALSE(panel->activeInHierarchy());
        // The panel's own flag is untouched by its layer, so it still counts as active while
        // nothing of it is visible.
        EXPECT_TRUE(popupMgr->CheckPopupActive(UIName::PopupSetting));

        (popupMgr.get()->*c.activate)();
        EXPECT_TRUE(Layer(c.base).gameObject().activeSelf());
        // The panel sits in the popup layer, so this also proves that layer is back on.
        EXPECT_TRUE(panel->activeInHierarchy());
        EXPECT_TRUE(popupMgr->CheckPopupActive(UIName::PopupSetting));
        EXPECT_EQ(log, (Lines{"OnHidden", "OnShown"}));
        popupMgr->HidePopUp(UIName::PopupSetting);
    }
}

TEST_F(PopupMgrTest, PanelsFillTheLayerLessTheSafeAreaInsetAndToastsNeverGetIt) {
    // The template has a depth of 5, half scale and shifted offsets on purpose: the zeros and ones
    // expected below can only come from the manager resetting them on show.
    WriteText("UI/PopupSetting.json", R"({"name": "PopupSetting", "position": [0, 0, 5], "scale": [0.5, 0.5],
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [30, 40], "sizeDelta": [-100, -100]},
        "components": [{"type": "TestPanel"}]})");
    MakePopupMgr();
    const struct {
        int width, height;
        float safeLeft, inset;
    } cases[] = {{1080, 2520, 0, 0}, {1080, 2520, 60, 60}, {1440, 3360, 60, 45}};
    // The inset is scaled to the layout, not taken in raw pixels: 60 pixels on a screen 1440 wide
    // become 60 * 1080 / 1440 = 45, while at 1080 wide they stay 60.
    for (const auto& c : cases) {
        // Set before the show, because that is when the panel is fitted. The instance hidden in
        // the previous case must take the new inset.
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetSafeArea({c.safeLeft, 0, c.width - c.safeLeft, static_cast<float>(c.height)});
        GameObject* panel = popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome);
        const engine::RectTransform& rect = *panel->transform().rect();
        EXPECT_EQ(rect.offsetMin(), (Vec2{c.inset, 0})) << c.width << " safe left " << c.safeLeft;
        EXPECT_EQ(rect.offsetMax(), (Vec2{0, 0}));
        EXPECT_EQ(panel->transform().localScale(), (Vec2{1, 1}));
        EXPECT_EQ(panel->transform().localPosition().z, 0);
        popupMgr->HidePopUp(UIName::PopupSetting);

        // Toasts are looked up by their text, so each case needs its own, such as "toast 1440
        // 60.000000".
        const std::string text = "toast " + std::to_string(c.width) + " " + std::to_string(c.safeLeft);
        popupMgr->ShowPopupText(text, CanvasType::CanvasPopupGeneral);
        const engine::RectTransform& toast = *popupMgr->dictPopupTexts.at(text)->transform().rect();
        EXPECT_EQ(toast.offsetMin(), (Vec2{0, 0}));
        EXPECT_EQ(toast.offsetMax(), (Vec2{0, 0}));
    }
}

TEST_F(PopupMgrTest, RequestsOutsideTheTablesOrForMissingTemplatesAreErrors) {
    MakePopupMgr();
    const std::string missing =
        ErrorOf<engine::ContentError>([this] { popupMgr->ShowPopup(UIName::PopupSnakeGameFailed); });
    EXPECT_NE(missing.find("UI/PopupSnakeGameFailed"), std::string::npos) << missing;

    // The casts make values that have no table entry.
    EXPECT_THROW(popupMgr->ShowPopup(static_cast<UIName>(5)), std::out_of_range);
    EXPECT_THROW(popupMgr->ShowPopup(UIName::PopupSetting, static_cast<CanvasType>(9)), std::out_of_range);
    // The bad layer must be refused before the template is loaded, so a failed request leaves
    // nothing behind. The empty toast dictionary below shows the same for toasts.
    EXPECT_EQ(popupMgr->LoadedTemplate(UIName::PopupSetting), nullptr);  // nothing taken for the bad layer
    EXPECT_THROW(popupMgr->ShowPopupText("hello", static_cast<CanvasType>(9)), std::out_of_range);
    EXPECT_TRUE(popupMgr->dictPopupTexts.empty());

    // Hiding and checking accept an unknown name without throwing, where showing it is an error.
    popupMgr->HidePopUp(static_cast<UIName>(5));
    EXPECT_FALSE(popupMgr->CheckPopupActive(static_cast<UIName>(5)));
}

}  // namespace
