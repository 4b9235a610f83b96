/*
 * Checks the packaged templates and the home scene against the code that relies on them: table
 * paths, object names, attached components and canvas order. Load fetches a template through the
 * shared Resources roots and Below searches inside it, so the content tests never place anything
 * in the World. The last test does place the scene's objects, builds a PopupMgr over them and
 * steps frames to follow the change from loading screen to home screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestWorld.h"
#include "engine/core/SceneSearch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/AutoDisable.h"
#include "game/ui/PanelsSnapshot.h"
#include "game/ui/PopupText.h"
#include "game/ui/UIConfig.h"

using engine::GameObject;
using game::CanvasType;
using game::UIName;

namespace {

// The packaged content as the game sees it: generated art first, then the authored assets.
class PackagedPanelsTest : public panel_testing::PanelTestWorld {
  protected:
    static constexpr const char* kHomeScene = "Scenes/Home";

    void SetUp() override {
        PanelTestWorld::SetUp();
        // This has to follow the base SetUp, which sets roots of its own with a temp folder first
        // and no generated directory; set earlier, these would be overwritten.
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    // Throws on a missing template, so callers can use the reference without a null check and the
    // failure names the path.
    static const GameObject& Load(const std::string& path) {
        const GameObject* loaded = engine::Resources::Instance().LoadTemplate(path);
        if (!loaded) throw std::runtime_error("no packaged template " + path);
        return *loaded;
    }
    static const GameObject* Below(const GameObject& parent, const std::string& name) {
        return engine::FindBelow(parent, name);
    }
    // A missing object or one without a Canvas gives -1. The scene test wants the first layer at 0
    // or more and every later one strictly higher, so a missing layer fails there instead of
    // passing unnoticed.
    static int SortingOrder(const GameObject& scene, const std::string& layer) {
        const GameObject* object = Below(scene, layer);
        const engine::Canvas* canvas = object ? object->GetComponent<engine::Canvas>() : nullptr;
        return canvas ? canvas->sortingOrder : -1;
    }
    // The scene's objects put in the World, the root left out: its component builds every manager.
    void PlaceSceneWithoutTheRoot() {
        const GameObject& scene = Load(kHomeScene);
        for (size_t i = 0; i < scene.childCount(); ++i)
            if (scene.child(i)->name() != "GameMgr") world.Instantiate(*scene.child(i));
    }
};

// Panels whose templates this build packages; the others come with their screens.
const UIName kPackagedPanels[] = {UIName::UIHome,
                                  UIName::UIGameplay,
                                  UIName::PopupSetting,
                                  UIName::PopupTutorial,
                                  UIName::PopupTutorialAudition,
                                  UIName::PopupChooseBackground,
                                  UIName::PopupAdsBreak,
                                  UIName::PopupAdsMedium};

TEST_F(PackagedPanelsTest, EveryPackagedPanelPathOfTheTableLoadsAPanelTemplate) {
    for (UIName name : kPackagedPanels) {
        const std::string& path = game::UIConfig::UIPrefabPath().at(name).path;
        const GameObject* loaded = engine::Resources::Instance().LoadTemplate(path);
        ASSERT_NE(loaded, nullptr) << path;
        // Panels are laid out by their rect, so a template whose root has only a plain transform
        // would load but could not fill a layer.
        ASSERT_NE(loaded->transform().rect(), nullptr) << path << " is not a UI object";
    }
    const GameObject& home = Load("UI/UIHome");
    EXPECT_NE(Below(home, "containMode"), nullptr);
    ASSERT_NE(Below(home, "bt_setting"), nullptr);
    EXPECT_NE(Below(home, "bt_setting")->GetComponent<engine::Button>(), nullptr);
}

TEST_F(PackagedPanelsTest, EveryPanelNameHasATableRowAndNoOtherValueDoes) {
    // This loop finds names without a row; the size comparison after it finds rows without a name.
    // Neither check is enough alone.
    for (const auto& entry : VondelFramework::EnumNames<UIName>::list)
        EXPECT_TRUE(game::UIConfig::UIPrefabPath().contains(entry.value)) << entry.name;
    EXPECT_EQ(game::UIConfig::UIPrefabPath().size(), std::size(VondelFramework::EnumNames<UIName>::list));
    // This path is shorter than the enum name, so paths must be read from the table and not built
    // from names.
    EXPECT_EQ(game::UIConfig::UIPrefabPath().at(UIName::PopupChooseLevelAudition).path,
              "UI/PopupChooseLevelAu");
}

TEST_F(PackagedPanelsTest, TheToastTemplateCarriesItsComponentAndLabel) {
    const GameObject& toast = Load(game::PopupMgr::kPopupTextPath);
    EXPECT_NE(toast.GetComponent<game::PopupText>(), nullptr);
    ASSERT_NE(Below(toast, "txt_content"), nullptr);
    EXPECT_NE(Below(toast, "txt_content")->GetComponent<engine::Text>(), nullptr);
}

TEST_F(PackagedPanelsTest, TheHomeSceneHoldsTheRootCameraAndLayersDrawnInOrder) {
    const GameObject& scene = Load(kHomeScene);
    EXPECT_NE(Below(scene, "GameMgr"), nullptr);
    EXPECT_NE(Below(scene, "Main Camera"), nullptr);

    std::vector<std::string> layers;
    // The enum's list order is the expected drawing order, and its names must equal the scene's
    // object names. CanvasLoading is not a CanvasType, so it is added by hand.
    for (const auto& entry : VondelFramework::EnumNames<CanvasType>::list) layers.emplace_back(entry.name);
    layers.emplace_back("CanvasLoading");  // over everything
    for (size_t i = 1; i < layers.size(); ++i)
        EXPECT_LT(SortingOrder(scene, layers[i - 1]), SortingOrder(scene, layers[i])) << layers[i];
    EXPECT_GE(SortingOrder(scene, layers[0]), 0);

    const GameObject* loading = Below(scene, "CanvasLoading");
    // These are lookup keys, so loadingOvelay must keep this spelling in the scene and here alike.
    for (const char* name : {"firstLoading", "overlayAll", "loadingOvelay"})
        EXPECT_NE(Below(*loading, name), nullptr) << name;
    // The transition overlay hides itself after the switch.
    EXPECT_NE(Below(*loading, "loadingOvelay")->GetComponent<VondelFramework::AutoDisable>(), nullptr);
    EXPECT_NE(Below(*Below(scene, "CanvasPopupGeneral"), "nativeAdsHeader"), nullptr);
}

TEST_F(PackagedPanelsTest, OnTheHomeSceneTheLoadingScreenGivesWayToTheHomeScreen) {
    PlaceSceneWithoutTheRoot();
    // The constructor looks up the layers and loading objects, so the scene must already be
    // placed.
    popupMgr = std::make_unique<game::PopupMgr>(nullptr);
    ASSERT_NE(popupMgr->ObjectLoading, nullptr);
    EXPECT_TRUE(popupMgr->ObjectLoading->activeInHierarchy());
    EXPECT_FALSE(popupMgr->ObjectOverlayAllUI->activeSelf());
    EXPECT_NE(popupMgr->goNativeHeader, nullptr);

    // Switched on by hand as during a screen switch. Run(1) then makes eight steps of 0.125, in
    // which the overlay must switch itself off.
    popupMgr->loadingOverlay->SetActive(true);
    popupMgr->ShowPopup(UIName::UIHome, CanvasType::CanvasHome);
    popupMgr->ObjectLoading->SetActive(false);
    EXPECT_EQ(game::PanelsSnapshot(*popupMgr), (nlohmann::json{"UIHome"}));
    Run(1);
    EXPECT_FALSE(popupMgr->loadingOverlay->activeSelf());
}

}  // namespace
