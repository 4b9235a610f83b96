// The background chooser in a running Basic game: the items in the order of the background table,
// the free ones applied to the stage at once, the locked ones only after a granted rewarded video,
// and unlocks kept for the run but not beyond it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeGameSession.h"

namespace {

using homeui_testing::Contains;
using homeui_testing::HomeGameSession;
using homeui_testing::HomeGameTest;
using homeui_testing::json;

// Each name serves twice: with a prefix as the item in the popup, and bare as the object under
// containBg on the stage. The helpers below also report their results in this order.
const std::vector<std::string> kBackgroundsInTableOrder = {"Cemetery", "Beach",     "Disco",   "UnderSea",
                                                           "Space",    "NightCity", "Karaoke", "Desert"};
// The other five are free: Cemetery, Beach, UnderSea, NightCity and Desert.
const std::vector<std::string> kLockedByVideo = {"Disco", "Space", "Karaoke"};

std::string Item(const std::string& background) {
    return "itemBg_" + background;
}

class PopupChooseBackgroundTest : public HomeGameTest {
  protected:
    static constexpr const char* kPopup = "PopupChooseBackground";

    // A Basic game with the chooser open, as the gameplay screen's background button opens it.
    std::unique_ptr<HomeGameSession> OpenChooserInAGame() {
        // Each call launches a new session. The order is fixed, because the button that opens the
        // chooser sits on UIGameplay, which is reached only through home and a started game.
        auto game = Launch();
        game->ReachHome();
        game->EnterBasicGame("Gym");
        OpenChooser(*game);
        return game;
    }
    static void OpenChooser(HomeGameSession& game) { game.Tap("bt_changebg", "UIGameplay"); }

    // Collects every marked item, so comparing with a one-element list also proves that no second
    // item is marked. The tests call it with the chooser open.
    static std::vector<std::string> Marked(HomeGameSession& game) {
        std::vector<std::string> marked;
        for (const std::string& bg : kBackgroundsInTableOrder)
            if (game.IsShown("selected", Item(bg))) marked.push_back(bg);
        return marked;
    }
    // Joins all visible backgrounds with commas: Beach and Desert together would give
    // "Beach,Desert", which fails a comparison with a single name. None visible gives an empty
    // string.
    static std::string StageBackground(HomeGameSession& game) {
        std::string shown;
        for (const std::string& bg : kBackgroundsInTableOrder)
            if (game.IsShown(bg, "containBg")) shown += (shown.empty() ? "" : ",") + bg;
        return shown;
    }
    // Searches the event's parameters as dumped text, so the result does not depend on which key
    // holds the name.
    static bool Logged(HomeGameSession& game, const std::string& type) {
        const json events = game.State()["analytics"];
        for (const json& event : events)
            if (event["name"] == "ClickChangeBackground" &&
                event["params"].dump().find(type) != std::string::npos)
                return true;
        return false;
    }
    // Lets a full-screen ad play out and close itself.
    static void WatchVideo(HomeGameSession& game) { game.Advance(1.5); }
};

TEST_F(PopupChooseBackgroundTest, ItemsFollowTheTableWithTheStageBackgroundMarkedAndThePaidOnesLocked) {
    auto game = OpenChooserInAGame();
    ASSERT_TRUE(game->IsShown("containBgs", kPopup));
    for (const std::string& bg : kBackgroundsInTableOrder) {
        EXPECT_TRUE(game->IsShown(Item(bg), "containBgs")) << bg;
        // Equality checks both directions: a paid item must show its lock and a free one must not.
        EXPECT_EQ(game->IsShown("lock", Item(bg)), Contains(json(kLockedByVideo), bg)) << bg;
    }
    // Shown top to bottom, two to a row, in table order.
    const json first = game->Find(Item("Cemetery"), "containBgs")["screen"];
    // Cemetery is entry 0 and Disco entry 2, so with two to a row Disco starts the second row. The
    // larger second coordinate is the higher place on the screen.
    const json third = game->Find(Item("Disco"), "containBgs")["screen"];
    EXPECT_GT(first[1].get<float>(), third[1].get<float>());
    EXPECT_EQ(Marked(*game), std::vector<std::string>{"NightCity"});
    EXPECT_EQ(StageBackground(*game), "NightCity");
}

TEST_F(PopupChooseBackgroundTest, AFreeBackgroundIsAppliedMarkedLoggedAndClosesThePopup) {
    auto game = OpenChooserInAGame();
    game->Tap(Item("Beach"), kPopup);
    json s = game->State();
    EXPECT_EQ(s["vars"]["backgroundSelected"], "Beach");
    EXPECT_FALSE(Contains(s["panels"], kPopup));
    EXPECT_EQ(StageBackground(*game), "Beach");
    EXPECT_TRUE(Logged(*game, "Beach")) << game->State()["analytics"].dump();

    // The popup closed itself, so it is opened again to see that the mark has moved from NightCity
    // to Beach.
    OpenChooser(*game);
    EXPECT_EQ(Marked(*game), std::vector<std::string>{"Beach"});
}

TEST_F(PopupChooseBackgroundTest, ALockedBackgroundNeedsAGrantedVideoAndStaysUnlockedForTheRun) {
    {
        // The enclosing block ends this session before the second launch below, so the two never
        // run side by side.
        auto game = OpenChooserInAGame();
        // With "close" the video ends without a reward: nothing is unlocked and the popup stays
        // open.
        game->Send({{"cmd", "ads"}, {"network", "applovin"}, {"set", {{"reward", "close"}}}});
        game->Tap(Item("Disco"), kPopup);
        WatchVideo(*game);
        // The click is logged even though no reward was granted.
        EXPECT_TRUE(Logged(*game, "Disco"));
        json s = game->State();
        EXPECT_EQ(s["vars"]["backgroundSelected"], "NightCity");
        EXPECT_TRUE(Contains(s["panels"], kPopup));
        EXPECT_TRUE(game->IsShown("lock", Item("Disco")));
        // After the refused attempt no item is marked, not even NightCity, which is still on the
        // stage.
        EXPECT_TRUE(Marked(*game).empty());
        EXPECT_EQ(StageBackground(*game), "NightCity");

        game->Send({{"cmd", "ads"}, {"network", "applovin"}, {"set", {{"reward", "grant"}}}});
        // The chooser is still open from the first attempt, so the item can be tapped again
        // directly.
        game->Tap(Item("Disco"), kPopup);
        WatchVideo(*game);
        s = game->State();
        EXPECT_EQ(s["vars"]["backgroundSelected"], "Disco");
        EXPECT_FALSE(Contains(s["panels"], kPopup));
        EXPECT_EQ(StageBackground(*game), "Disco");

        OpenChooser(*game);
        EXPECT_FALSE(game->IsShown("lock", Item("Disco")));
        EXPECT_EQ(Marked(*game), std::vector<std::string>{"Disco"});
        // The reward unlocks only the item that was tapped.
        EXPECT_TRUE(game->IsShown("lock", Item("Space")));
    }
    auto nextLaunch = OpenChooserInAGame();
    EXPECT_TRUE(nextLaunch->IsShown("lock", Item("Disco")));
}

}  // namespace
