/*
 * Checks the short text messages that ShowPopupText puts on a canvas layer and takes away after
 * three real seconds. The manager keeps each one in dictPopupTexts under its text, and while that
 * entry lasts the same text is refused on the other layers as well. Closing a message early hides
 * its object and frees it for reuse, but the entry stays until the timer ends. A timer may
 * therefore find its object showing another text, or its manager gone, and must then leave the
 * object alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PanelTestWorld.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelsSnapshot.h"
#include "game/ui/PopupText.h"

using engine::GameObject;
using game::CanvasType;
using game::PopupText;

namespace {

class PopupTextTest : public panel_testing::PanelTestWorld {
  protected:
    void SetUp() override {
        PanelTestWorld::SetUp();
        MakePopupMgr();
    }
    // Null means that the text has no entry and may be shown again. An object that comes back may
    // still be inactive, because an entry outlives a toast closed early.
    GameObject* Toast(const std::string& text) {
        auto it = popupMgr->dictPopupTexts.find(text);
        return it == popupMgr->dictPopupTexts.end() ? nullptr : it->second.get();
    }
    // Counts only active children that carry a PopupText, so hidden toasts and other popups on the
    // layer do not add to the result.
    int ShownToastsOn(CanvasType type) {
        int shown = 0;
        engine::GameObject& layer = Layer(type).gameObject();
        for (size_t i = 0; i < layer.childCount(); ++i)
            if (layer.child(i)->activeSelf() && layer.child(i)->GetComponent<PopupText>()) ++shown;
        return shown;
    }
};

TEST_F(PopupTextTest, AToastShowsItsTextLastOnTheLayerForThreeSeconds) {
    // Puts another object on the layer first, so that being last is a real condition and not just
    // the result of being alone.
    world.CreateGameObject("adPopup", &Layer(CanvasType::CanvasPopupGeneral).gameObject());
    popupMgr->ShowPopupText("Video Not Available!", CanvasType::CanvasPopupGeneral);

    GameObject* toast = Toast("Video Not Available!");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->transform().parent(), &Layer(CanvasType::CanvasPopupGeneral));
    EXPECT_EQ(toast->siblingIndex(),
              static_cast<int>(Layer(CanvasType::CanvasPopupGeneral).gameObject().childCount()) - 1);
    EXPECT_GT(toast->siblingIndex(), world.Find("adPopup")->siblingIndex());
    const PopupText* popupText = toast->GetComponent<PopupText>();
    ASSERT_NE(popupText->txt_content, nullptr);  // the packaged template's label
    EXPECT_EQ(popupText->txt_content->text, "Video Not Available!");

    // The two runs bracket the limit: at 2.875 s the toast must still be there, at 3.125 s it must
    // be gone.
    Run(2.875);
    EXPECT_TRUE(toast->activeSelf());
    Run(0.25);
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_TRUE(popupMgr->dictPopupTexts.empty());
}

TEST_F(PopupTextTest, TheSameTextIsShownOnceUntilItsThreeSecondsHavePassed) {
    popupMgr->ShowPopupText("Saved", CanvasType::CanvasPopupGeneral);
    Run(1);
    popupMgr->ShowPopupText("Saved", CanvasType::CanvasPopupGeneral);
    popupMgr->ShowPopupText("Saved", CanvasType::CanvasPopupHome);
    EXPECT_EQ(ShownToastsOn(CanvasType::CanvasPopupGeneral), 1);
    EXPECT_EQ(ShownToastsOn(CanvasType::CanvasPopupHome), 0);

    popupMgr->ShowPopupText("Another text", CanvasType::CanvasPopupGeneral);
    EXPECT_EQ(ShownToastsOn(CanvasType::CanvasPopupGeneral), 2);  // distinct texts show together

    // This is 3.25 s after the first showing but only 2.25 s after the refused repeats, so a
    // repeat must not restart the wait. "Another text" is not due until 4 s.
    Run(2.25);
    EXPECT_EQ(Toast("Saved"), nullptr);
    popupMgr->ShowPopupText("Saved", CanvasType::CanvasPopupGeneral);
    ASSERT_NE(Toast("Saved"), nullptr);
    EXPECT_TRUE(Toast("Saved")->activeSelf());
    // The snapshot still lists the expired first showing, in the order shown, while the two
    // refused repeats left no entry.
    EXPECT_EQ(game::ToastsSnapshot(*popupMgr), (nlohmann::json{"Saved", "Another text", "Saved"}));
}

TEST_F(PopupTextTest, ToastTimeIsRealTimeSoAPausedGameStillLosesItsToast) {
    world.SetTimeScale(0);
    popupMgr->ShowPopupText("Paused", CanvasType::CanvasPopupGameplay);
    GameObject* toast = Toast("Paused");
    Run(3.25);
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_EQ(Toast("Paused"), nullptr);
}

TEST_F(PopupTextTest, AToastClosedEarlyBlocksItsTextAndItsTimerSparesTheToastReusedForAnotherText) {
    popupMgr->ShowPopupText("First", CanvasType::CanvasPopupGeneral);
    GameObject* toast = Toast("First");
    Run(1);
    toast->GetComponent<PopupText>()->Despawn();
    EXPECT_FALSE(toast->activeSelf());

    popupMgr->ShowPopupText("First", CanvasType::CanvasPopupGeneral);
    EXPECT_EQ(ShownToastsOn(CanvasType::CanvasPopupGeneral), 0);  // still blocked

    popupMgr->ShowPopupText("Second", CanvasType::CanvasPopupGeneral);
    // The rest of the test depends on this being the same object; with a new one, the first timer
    // would have nothing to spare.
    ASSERT_EQ(Toast("Second"), toast);  // the pool reuses the closed toast
    // The clock is now at 3.25 s. The first text was due at 3 s, but the second was shown at 1 s
    // and is due at 4 s.
    Run(2.25);                          // the first text's time is up
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(toast->GetComponent<PopupText>()->txt_content->text, "Second");
    Run(1);  // the second text's time is up
    EXPECT_FALSE(toast->activeSelf());
}

TEST_F(PopupTextTest, ATimerOutlivingItsManagerDoesNothing) {
    popupMgr->ShowPopupText("Late", CanvasType::CanvasPopupGeneral);
    GameObject* toast = Toast("Late");
    // The manager goes while its timer is still pending. The toast staying visible past three
    // seconds shows that the late call did nothing.
    popupMgr.reset();
    Run(3.25);
    EXPECT_TRUE(toast->activeSelf());
}

}  // namespace
