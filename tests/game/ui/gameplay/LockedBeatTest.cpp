// Beats locked behind a rewarded video: a tap asks for exactly one video, only a granted reward
// opens the beat (for auto-play too), and the lock comes back the next time the screen is shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayScreenFixture.h"

namespace gameplay_ui_testing {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

TEST_F(GameplayScreenTest, OnlyAGrantedRewardUnlocksABeatUntilTheScreenIsShownAgain) {
    // Shown three times: the buttons must still carry one handler each.
    for (int show = 0; show < 3; ++show) {
        if (show > 0) LeaveGame();
        EnterBasicGame(game::BeatMode::Gym);
    }
    const std::string beat = LockedBeat();
    ASSERT_TRUE(Contains(Screen().beatsLock, beat));
    ASSERT_FALSE(Contains(Stage().idBeatAvailables, beat)) << "auto-play skips locked beats";

    Tap(ScreenOf(beat));
    EXPECT_EQ(ads->rewardRequests, 1) << "one tap, one video";
    ads->CloseEarly();
    EXPECT_TRUE(Button(beat).IsAds());
    EXPECT_TRUE(Contains(Screen().beatsLock, beat));
    EXPECT_FALSE(Contains(Stage().idBeatAvailables, beat));

    Tap(ScreenOf(beat));
    EXPECT_EQ(ads->rewardRequests, 2);
    ads->GrantReward();
    EXPECT_FALSE(Button(beat).IsAds());
    EXPECT_FALSE(Contains(Screen().beatsLock, beat));
    EXPECT_EQ(std::count(Stage().idBeatAvailables.begin(), Stage().idBeatAvailables.end(), beat), 1);
    EXPECT_FALSE(State()["palette"][Button(beat).index()]["ads"]);

    // Now it drags like any other beat; a tap on an open beat asks for no video.
    DragBeatTo(beat, Slots()[0]);
    EXPECT_EQ(Slots()[0]->id, beat);
    Tap(ScreenOf(FreeBeat(1)));
    EXPECT_EQ(ads->rewardRequests, 2);

    LeaveGame();
    EnterBasicGame(game::BeatMode::Gym);
    EXPECT_TRUE(Button(beat).IsAds()) << "the unlock lasts one showing of the screen";
}

TEST_F(GameplayScreenTest, ARewardArrivingAfterTheThemeChangedUnlocksNothingOfTheNewTheme) {
    EnterBasicGame(game::BeatMode::Gym);
    const std::string gymBeat = LockedBeat();
    Tap(ScreenOf(gymBeat));
    ASSERT_EQ(ads->rewardRequests, 1);
    LeaveGame();
    EnterBasicGame(game::BeatMode::Ghost);
    const std::vector<std::string> before = Stage().idBeatAvailables;
    ads->GrantReward();
    EXPECT_EQ(Stage().idBeatAvailables, before) << "a Gym beat must not join the Ghost auto-play";
}

}  // namespace
}  // namespace gameplay_ui_testing
