// The stage controls of the gameplay screen: auto-play with its rewarded re-enable, restart,
// background and settings popups, home, and the first-game tutorial.
#include <gtest/gtest.h>

#include <set>

#include "GameplayScreenFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace gameplay_ui_testing {
namespace {

using game::GeneralVariables;

// Each test starts inside a Gym Basic game. Controls are pressed by name through the driver, and
// results are read from the slots, the shared auto-play flag, the driver's snapshot and the
// recording ads, which give a reward when the test says so.
class ControlsTest : public GameplayScreenTest {
  protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        EnterBasicGame(game::BeatMode::Gym);
    }
    bool AutoPlayBadge() { return ChildShown("ads", "bt_auto"); }
    // Every filled slot's beat is greyed in the palette and every other beat is free.
    void ExpectPaletteMatchesStage() {
        // The comparison works in both directions: a staged beat whose button is still free fails,
        // and so does a greyed button whose beat is on no slot.
        std::set<std::string> onStage;
        for (game::SlotBeatController* slot : Slots())
            if (!slot->IsSlotEmpty()) onStage.insert(slot->id);
        for (const std::string& id : Beats()) EXPECT_EQ(Button(id).IsOff(), onStage.contains(id)) << id;
    }
};

// Follows one game through the cycle: a free switch-on, a switch-off that brings up the badge, a
// video closed early, a video rewarded, then a restart that returns to the free state.
TEST_F(ControlsTest, AutoPlayIsFreeOnceAGameThenAsksForAVideoToComeBackOn) {
    engine::Transform& autoPlay = Screen().bt_autoplay->transform();
    const engine::Image* icon = autoPlay.Find("icon")->gameObject().GetComponent<engine::Image>();
    EXPECT_FALSE(AutoPlayBadge());

    TapNamed("bt_auto");
    EXPECT_TRUE(GeneralVariables::isAutoPlayRandom);
    EXPECT_TRUE(ChildShown("rotate", "bt_auto"));
    EXPECT_EQ(icon->color, game::UIGameplay::kAutoPlayOnColor);
    EXPECT_EQ(ads->rewardRequests, 0);
    // An empty stage fills at once with 4 to 7 beats (the eighth slot is locked).
    EXPECT_GE(Stage().CountSlotFilled(), 4);
    EXPECT_LE(Stage().CountSlotFilled(), 7);
    ExpectPaletteMatchesStage();
    EXPECT_FALSE(AutoPlayBadge());

    TapNamed("bt_auto");
    EXPECT_FALSE(GeneralVariables::isAutoPlayRandom);
    EXPECT_FALSE(ChildShown("rotate", "bt_auto"));
    EXPECT_EQ(icon->color, engine::Color::White());
    EXPECT_TRUE(AutoPlayBadge());

    TapNamed("bt_auto");
    EXPECT_EQ(ads->rewardRequests, 1);
    EXPECT_FALSE(GeneralVariables::isAutoPlayRandom) << "not before the reward";
    ads->CloseEarly();
    EXPECT_TRUE(AutoPlayBadge());
    // The early close ended the first request without a reward, so this tap has to make a second
    // one, which is why the count reaches 2.
    TapNamed("bt_auto");
    ads->GrantReward();
    EXPECT_EQ(ads->rewardRequests, 2);
    EXPECT_TRUE(GeneralVariables::isAutoPlayRandom);
    EXPECT_FALSE(AutoPlayBadge());

    // A restart switches it off and makes the next switch-on free again.
    TapNamed("bt_restart");
    EXPECT_FALSE(GeneralVariables::isAutoPlayRandom);
    EXPECT_FALSE(AutoPlayBadge());
    TapNamed("bt_auto");
    // Still 2, so this switch-on went through without a video.
    EXPECT_EQ(ads->rewardRequests, 2);
    EXPECT_TRUE(GeneralVariables::isAutoPlayRandom);
}

TEST_F(ControlsTest, AutoPlayRefillsKeepThePaletteInStepWithTheStage) {
    TapNamed("bt_auto");
    for (int boundary = 0; boundary < 3; ++boundary) {
        // Three steps of eight simulated seconds. The picks are random, so the check compares
        // palette and stage instead of expecting particular beats.
        backend->Advance(8.0);
        SCOPED_TRACE(boundary);
        ExpectPaletteMatchesStage();
    }
}

TEST_F(ControlsTest, RestartClearsTheStageFreesThePaletteAndOffersAnInterstitial) {
    DragBeatTo(FreeBeat(0), Slots()[0]);
    DragBeatTo(FreeBeat(1), Slots()[1]);
    // A tap on a filled slot opens its option menu, which gives the restart an open menu to close.
    Tap(ScreenOf(Slots()[0]));
    ASSERT_TRUE(ChildShown("menuOption"));
    // Counted before the restart, so that only the request made by the restart itself is measured.
    const int interstitials = ads->interstitialRequests;

    TapNamed("bt_restart");
    EXPECT_EQ(Stage().CountSlotFilled(), 0);
    for (game::SlotBeatController* slot : Slots()) EXPECT_TRUE(slot->IsSlotEmpty());
    // A named copy is needed because State() returns a temporary; looping straight over its
    // "palette" member could leave the loop reading a destroyed object.
    const json palette = State()["palette"];
    for (const json& entry : palette) EXPECT_FALSE(entry["off"]) << entry["id"];
    EXPECT_FALSE(ChildShown("menuOption"));
    EXPECT_EQ(ads->interstitialRequests, interstitials + 1);
    // The stage takes beats again.
    DragBeatTo(FreeBeat(0), Slots()[2]);
    // FreeBeat(0) still names the same beat after the drop, because it skips ad-locked beats and
    // not greyed ones.
    EXPECT_EQ(Slots()[2]->id, FreeBeat(0));
}

TEST_F(ControlsTest, TheBackgroundButtonLosesItsNewTagAndOpensTheChooser) {
    EXPECT_TRUE(ChildShown("tagNew")) << "never used yet";
    TapNamed("bt_changebg");
    EXPECT_TRUE(PanelShown("PopupChooseBackground"));
    EXPECT_FALSE(ChildShown("tagNew"));
    EXPECT_EQ(State()["prefs"]["IsClickChangeBg"], 1);
}

TEST_F(ControlsTest, TheSettingsButtonOpensTheSettingsPopupOverTheGame) {
    TapNamed("bt_setting");
    EXPECT_TRUE(PanelShown("PopupSetting"));
    EXPECT_TRUE(PanelShown("UIGameplay"));
}

TEST_F(ControlsTest, HomeEndsTheGameAndShowsTheHomeScreen) {
    DragBeatTo(FreeBeat(0), Slots()[0]);
    TapNamed("bt_home");
    // The same wait as in LeaveGame, so the change of screens is over before the panels are read.
    backend->Advance(1.5);
    EXPECT_TRUE(PanelShown("UIHome"));
    EXPECT_FALSE(PanelShown("UIGameplay"));
}

// Uses the base fixture because the SetUp of ControlsTest would already have entered a game with
// the tutorial marked as seen.
TEST_F(GameplayScreenTest, TheVeryFirstBasicGameShowsTheTutorialOnce) {
    EnterBasicGame(game::BeatMode::Gym, /*firstGameEver=*/true);
    EXPECT_TRUE(PanelShown("PopupTutorial"));
    EXPECT_EQ(State()["prefs"]["FirstEnterGameplay"], 0);
}

}  // namespace
}  // namespace gameplay_ui_testing
