/*
 * Builds small panel trees, turns them into live panels and checks the set-up hooks and the
 * children the panel picks up by name. The tree under `panel` is only a template: Instantiate()
 * puts a TestPanel on it and clones it into the world, and the tests read the clone. Children
 * therefore have to be added before Instantiate(), because the look-ups run while the clone is
 * being set up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PanelTestWorld.h"
#include "engine/core/RectTransform.h"

using engine::GameObject;
using engine::Vec2;
using panel_testing::Lines;
using panel_testing::TestPanel;

namespace {

class BaseUITest : public panel_testing::PanelTestWorld {
  protected:
    std::unique_ptr<GameObject> panel = NewRectObject("panel");

    static std::unique_ptr<GameObject> NewRectObject(const std::string& name, Vec2 anchored = {}) {
        auto object = std::make_unique<GameObject>(name);
        object->transform().EnsureRect().anchoredPosition = anchored;
        return object;
    }
    static GameObject* AddRectChild(GameObject& parent, const std::string& name, Vec2 anchored = {}) {
        return parent.AddChild(NewRectObject(name, anchored));
    }
    // Returns the clone's component, not the template's. Each call adds one more TestPanel to the
    // current `panel`, so a test that instantiates repeatedly makes a new `panel` first.
    TestPanel* Instantiate() {
        panel->AddComponent<TestPanel>();
        return world.Instantiate(*panel)->GetComponent<TestPanel>();
    }
};

TEST_F(BaseUITest, CreationRunsTheSetUpHooksInOrderAndDestructionRemovesTheHandlers) {
    TestPanel* ui = Instantiate();
    // Gives the panel a frame to live through, so that OnFirstFrame is in the log before the
    // destruction.
    world.Step(kStep);
    world.Destroy(ui->gameObject());
    world.Step(kStep);
    EXPECT_EQ(log, (Lines{"LoadPrefab", "GetAllComponents", "SetUIEvents", "AddDelegateEvent", "OnShown",
                          "OnFirstFrame", "OnHidden", "RemoveDelegateEvent"}));
}

TEST_F(BaseUITest, LooksUpContentHeaderAndFooterAnywhereBelowPreferringDirectChildren) {
    GameObject* deep = AddRectChild(*panel, "frame");
    AddRectChild(*deep, "content", {1, 1});
    // Added after the deeper "content", so the direct child wins by its depth and not by its
    // order.
    GameObject* content = AddRectChild(*panel, "content", {2, 2});
    AddRectChild(*content, "footer", {12, 34});

    TestPanel* ui = Instantiate();
    ASSERT_NE(ui->rectContent, nullptr);
    EXPECT_EQ(ui->rectContent->anchoredPosition, (Vec2{2, 2}));
    ASSERT_NE(ui->rectFooter, nullptr);
    EXPECT_EQ(ui->def_AnchorPos_Footer, (Vec2{12, 34}));
    EXPECT_EQ(ui->rectHeader, nullptr);
}

// The height is the distance between the two anchors, 800 - (-700) = 1500. With one missing, or
// both nested, the two fields stay 0.
TEST_F(BaseUITest, PopupHeightNeedsBothARoofAndAFloorAsDirectChildren) {
    const struct {
        const char* label;
        bool roof, floor, nested;
        float heightPopup, roofAnchorPosY;
    } cases[] = {
        {"roof and floor", true, true, false, 1500, 800},
        {"roof only", true, false, false, 0, 0},
        {"floor only", false, true, false, 0, 0},
        {"both below another child", true, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        panel = NewRectObject("panel");
        GameObject* parent = c.nested ? AddRectChild(*panel, "content") : panel.get();
        if (c.roof) AddRectChild(*parent, "roof", {0, 800});
        if (c.floor) AddRectChild(*parent, "floor", {0, -700});
        TestPanel* ui = Instantiate();
        EXPECT_EQ(ui->heightPopup, c.heightPopup) << c.label;
        EXPECT_EQ(ui->roofAnchorPosY, c.roofAnchorPosY) << c.label;
    }
}

}  // namespace
