// A snake game on the packaged content, driven as a player would through the automation driver: the
// map list, the tap to start, the pad and the arrow keys, and the "snake" entry of the snapshot.
#include <gtest/gtest.h>

#include "game/ui/HomeGameSession.h"

namespace {

using homeui_testing::Contains;
using homeui_testing::HomeGameTest;
using homeui_testing::json;

using SnakeDriver = HomeGameTest;

TEST_F(SnakeDriver, APlayerPicksAMapStartsAndSteersWithThePadAndTheKeys) {
    auto game = Launch();
    game->ReachHome();
    game->Tap("bt_snakegame", "UIHome");
    game->Tap("map_1", "PopupChooseLevelSnake");
    // The snake waits for the tap while the medium-rectangle popup comes and is closed.
    game->Advance(4.5);
    if (Contains(game->State()["panels"], "PopupAdsMedium")) game->Tap("bt_close", "PopupAdsMedium");

    json snake = game->State()["snake"];
    EXPECT_EQ(snake["map"], 0);
    EXPECT_EQ(snake["running"], false);
    EXPECT_EQ(snake["head"], json::array({7, 3}));  // the map's "pointStart"
    EXPECT_EQ(snake["body"], json::array());
    EXPECT_EQ(snake["direction"], "Up");
    ASSERT_TRUE(snake["food"].is_object());
    const std::string theme = game->State()["vars"]["beatModeSelected"];
    EXPECT_TRUE(theme == "Baby" || theme == "Children") << "the first snake game of the installation";

    game->Tap("bt_TapToStart", "UIGameplaySnake");
    game->Tap("right", "pad");
    EXPECT_EQ(game->State()["snake"]["direction"], "Right");
    // Two keys in one frame: Up is taken before Right; Down would be taken first but reverses.
    game->Send({{"cmd", "key"}, {"keys", {"right", "up"}}});
    EXPECT_EQ(game->State()["snake"]["direction"], "Up");
    game->Advance(0.6);
    snake = game->State()["snake"];
    EXPECT_EQ(snake["running"], true);
    EXPECT_GE(snake["moves"], 2);
    EXPECT_FLOAT_EQ(snake["speed"].get<float>(), 4.0f);

    game->Tap("bt_home", "UIGameplaySnake");
    game->AwaitSwitch();
    snake = game->State()["snake"];
    EXPECT_EQ(snake["head"], nullptr);
    EXPECT_EQ(snake["running"], false);
    EXPECT_TRUE(Contains(game->State()["panels"], "UIHome"));
}

}  // namespace
