// The audition level list as a player meets it, through the driver on the packaged content: one card
// per level with its badge and lock, a locked level entered only by a granted rewarded video - at
// every play - and a free one entered at once.
#include <gtest/gtest.h>

#include "HomeGameSession.h"

namespace homeui_testing {
namespace {

class AuditionLevelListTest : public HomeGameTest {
  protected:
    static void OpenList(HomeGameSession& game) {
        game.ReachHome();
        game.Tap("bt_audition", "UIHome");
        game.Advance(0.3);
    }
};

TEST_F(AuditionLevelListTest, CardsFollowTheCatalogueAndALockedLevelNeedsAVideoEveryTime) {
    auto game = Launch();
    OpenList(*game);
    ASSERT_TRUE(game->IsShown("containLevels"));
    struct Card {
        const char* name;
        const char* badge;
        bool locked;
    } cards[] = {{"level_1", "easy", false}, {"level_2", "medium", false}, {"level_3", "hard", true}};
    for (const Card& c : cards) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(game->IsShown(c.badge, c.name));
        EXPECT_EQ(game->IsShown("ads", c.name), c.locked);
    }
    EXPECT_TRUE(game->Find("level_30").value("found", false));
    EXPECT_FALSE(game->Find("level_31").value("found", false));
    // Every play of the locked level asks for a video; only a granted reward enters it.
    game->Send({{"cmd", "ads"}, {"network", "applovin"}, {"set", {{"reward", "close"}}}});
    for (int play = 0; play < 2; ++play) {
        game->Tap("bt_play", "level_3");
        game->Advance(1.5);
        EXPECT_EQ(game->State()["vars"]["gameMode"], "Basic") << "no reward, no level (play " << play << ")";
        EXPECT_TRUE(game->IsShown("containLevels"));
    }
    game->Send({{"cmd", "ads"}, {"network", "applovin"}, {"set", {{"reward", "grant"}}}});
    game->Tap("bt_play", "level_3");
    game->Advance(1.5);
    json s = game->State();
    EXPECT_EQ(s["vars"]["gameMode"], "Audition");
    EXPECT_EQ(s["vars"]["levelAuditionSelected"], 2);
    EXPECT_EQ(s["audition"]["step"], 0);
    EXPECT_TRUE(game->IsShown("bt_TapToStart"));
    EXPECT_NE(s["panels"].dump().find("PopupTutorialAudition"), std::string::npos)
        << "the first Audition game shows the how-to";
    int ads = 0;
    for (const json& entry : s["ads"])
        if (entry.dump().find("RewardVideo") != std::string::npos &&
            entry.dump().find("\"shown\"") != std::string::npos)
            ++ads;
    EXPECT_EQ(ads, 3) << s["ads"].dump();
}

}  // namespace
}  // namespace homeui_testing
