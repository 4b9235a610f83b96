// The back key: closes the topmost popup that has a close button, leaves forced popups alone, goes
// home from a game, and on the home screen exits only on a second press within two seconds.
#include <gtest/gtest.h>

#include <algorithm>

#include "../stage/StageWorld.h"
#include "game/ui/BackKey.h"
#include "game/ui/PopupMgr.h"

namespace stage_test {
namespace {

class BackKeyTest : public StageWorld {
  protected:
    void Back() {
        runtime->world().input().PushKeyDown(engine::Key::Back);
        Frames(1);
        runtime->world().input().PushKeyUp(engine::Key::Back);
        Frames(1);
    }
    game::PopupMgr& popups() { return *root()->popupMgr; }
    size_t ExitToasts() {
        const auto& shown = popups().shownToastTexts();
        return static_cast<size_t>(std::count(shown.begin(), shown.end(), game::BackKey::kExitToast));
    }
    bool InGame() { return popups().trCanvasGameplay->gameObject().activeSelf(); }
};

TEST_F(BackKeyTest, ClosesPopupsGoesHomeAndExitsOnlyOnASecondPressAtHome) {
    Advance(1.0);  // past the start-up screens
    // A popup on the home screen closes, and the press after it does not quit.
    popups().ShowPopup(game::UIName::PopupSetting, game::CanvasType::CanvasPopupHome);
    Back();
    EXPECT_FALSE(popups().CheckPopupActive(game::UIName::PopupSetting));
    EXPECT_EQ(ExitToasts(), 0u);
    Back();
    EXPECT_EQ(ExitToasts(), 1u);
    EXPECT_FALSE(runtime->quitRequested());
    Advance(3.5);  // the exit window and the toast are gone

    // In a game: the tutorial closes, a forced popup stays, then back goes home.
    EnterBasic(game::BeatMode::Gym);
    Advance(1.0);
    popups().HidePopUp(game::UIName::PopupAdsMedium);  // its close button comes after a count-down
    popups().ShowPopup(game::UIName::PopupTutorial, game::CanvasType::CanvasPopupGameplay);
    Back();
    EXPECT_FALSE(popups().CheckPopupActive(game::UIName::PopupTutorial));
    EXPECT_TRUE(InGame());
    popups().ShowPopup(game::UIName::PopupAdsBreak, game::CanvasType::CanvasPopupGeneral);
    Back();
    EXPECT_TRUE(popups().CheckPopupActive(game::UIName::PopupAdsBreak));
    EXPECT_TRUE(InGame());
    popups().HidePopUp(game::UIName::PopupAdsBreak);
    Back();
    EXPECT_FALSE(InGame());
    Advance(1.0);

    // At home: the first press warns; one more after the window warns again; a quick second quits.
    Back();
    EXPECT_EQ(ExitToasts(), 2u);
    Advance(3.5);
    EXPECT_FALSE(runtime->quitRequested());
    Back();
    EXPECT_EQ(ExitToasts(), 3u);
    EXPECT_FALSE(runtime->quitRequested());
    Advance(1.0);
    Back();
    EXPECT_TRUE(runtime->quitRequested());
}

}  // namespace
}  // namespace stage_test
