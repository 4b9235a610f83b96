/*
 * Shows and hides panels through a PopupMgr and compares PanelsSnapshot with the expected array of
 * names after each stage.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PanelTestWorld.h"
#include "game/ui/PanelsSnapshot.h"

using game::CanvasType;
using game::UIName;
using nlohmann::json;

namespace {

class PanelsSnapshotTest : public panel_testing::PanelTestWorld {
  protected:
    void SetUp() override {
        PanelTestWorld::SetUp();
        WritePanel("UI/UIHome");
        WritePanel("UI/PopupSetting");
        WritePanel("UI/UIGameplay");
        MakePopupMgr();
    }
};

TEST_F(PanelsSnapshotTest, ListsEachVisiblePanelByNameLayerByLayer) {
    EXPECT_EQ(game::PanelsSnapshot(*popupMgr), json::array());

    // Opened out of layer order on purpose: the home panel comes second here but first in the
    // snapshot, so the order must come from the layers. The toast is left out.
    popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome);
    popupMgr->ShowPopup(UIName::UIHome, CanvasType::CanvasHome);
    popupMgr->ShowPopup(UIName::UIGameplay, CanvasType::CanvasGameplay);
    popupMgr->ShowPopupText("not a panel", CanvasType::CanvasPopupGeneral);
    EXPECT_EQ(game::PanelsSnapshot(*popupMgr), (json{"UIHome", "PopupSetting", "UIGameplay"}));

    popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupHome);  // a stacked second instance
    EXPECT_EQ(game::PanelsSnapshot(*popupMgr),
              (json{"UIHome", "PopupSetting", "PopupSetting", "UIGameplay"}));

    popupMgr->HidePopUp(UIName::PopupSetting);
    // UIGameplay is never hidden itself; it leaves the list because its layer is off. One
    // PopupSetting remains, since the hide reached only one of the two.
    popupMgr->DeactiveCanvasGameplay();
    EXPECT_EQ(game::PanelsSnapshot(*popupMgr), (json{"UIHome", "PopupSetting"}));
}

}  // namespace
