// The how-to-play popups: the Basic one on the very first Basic game only, and both holding game
// time still until they are closed.
#include <gtest/gtest.h>

#include <string>

#include "HomeGameSession.h"

namespace {

using homeui_testing::Contains;
using homeui_testing::HomeGameSession;
using homeui_testing::HomeGameTest;
using homeui_testing::json;

using PopupTutorialTest = HomeGameTest;

TEST_F(PopupTutorialTest, TheFirstBasicGameEverShowsTheTutorialWithTheClockStoppedUntilClosed) {
    {
        auto game = Launch();
        game->ReachHome();
        game->Tap("Office", "UIHome");
        // The tutorial is looked for only after the switch into the game has finished.
        game->AwaitSwitch();
        json s = game->State();
        ASSERT_TRUE(Contains(s["panels"], "PopupTutorial")) << s["panels"].dump();
        EXPECT_EQ(s["timeScale"], 0.0);
        for (const char* picture : {"pic_drag", "pic_swipe", "pic_tap"})
            EXPECT_TRUE(game->IsShown(picture, "PopupTutorial")) << picture;

        game->Tap("bt_close", "PopupTutorial");
        s = game->State();
        EXPECT_FALSE(Contains(s["panels"], "PopupTutorial"));
        EXPECT_EQ(s["timeScale"], 1.0);

        // Leaves through the scene manager directly, then allows 1.5 s for the home screen to come
        // back before the next tap.
        game::GameMgr::instance->sceneMgr->BackToHome();
        game->Advance(1.5);
        // A different Basic mode is entered the second time, so the tutorial must count once for
        // all of them and not once for each mode.
        game->Tap("Gym", "UIHome");
        game->AwaitSwitch();
        EXPECT_FALSE(Contains(game->State()["panels"], "PopupTutorial"));
    }
    // A fresh launch enters Gym again. The tutorial staying away shows that the fact of having
    // seen it outlives the session, and the clock must run from the start.
    auto later = Launch();
    later->ReachHome();
    later->Tap("Gym", "UIHome");
    later->AwaitSwitch();
    json s = later->State();
    EXPECT_FALSE(Contains(s["panels"], "PopupTutorial"));
    EXPECT_EQ(s["timeScale"], 1.0);
}

TEST_F(PopupTutorialTest, TheAuditionTutorialHoldsTheClockUntilClosed) {
    auto game = Launch();
    game->ReachHome();
    // Opens the popup straight from the manager over the home screen, so no Audition game is
    // needed to test it.
    game::GameMgr::instance->popupMgr->ShowPopup(game::UIName::PopupTutorialAudition,
                                                 game::CanvasType::CanvasPopupHome);
    json s = game->State();
    EXPECT_EQ(s["timeScale"], 0.0);
    const double frozenAt = s["time"];
    game->Advance(0.5);
    // An exact match is right here, since at time scale 0 the half second advanced adds nothing to
    // game time.
    EXPECT_EQ(game->State()["time"], frozenAt);
    for (const char* picture : {"pic_arrows", "pic_timing"})
        EXPECT_TRUE(game->IsShown(picture, "PopupTutorialAudition")) << picture;
    game->Tap("bt_close", "PopupTutorialAudition");
    s = game->State();
    EXPECT_FALSE(Contains(s["panels"], "PopupTutorialAudition"));
    EXPECT_EQ(s["timeScale"], 1.0);
}

}  // namespace
