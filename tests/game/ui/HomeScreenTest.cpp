// The home screen in the running game: the theme list with the remote switch that hides themes,
// entering a theme's Basic game, the store page and the mini-game entries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HomeGameSession.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "game/core/BeatMode.h"
#include "game/core/GameComponents.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIHome.h"
#include "game/ui/UIMgr.h"

namespace {

using homeui_testing::Contains;
using homeui_testing::HomeGameSession;
using homeui_testing::HomeGameTest;
using homeui_testing::json;

// The enum names double as the object names of the theme buttons, so a theme added to the enum is
// covered by the tests that loop over this list. The list order also stands for the child order on
// the home screen.
std::vector<std::string> ThemeNames() {
    std::vector<std::string> names;
    for (const auto& entry : VondelFramework::EnumNames<game::BeatMode>::list) names.emplace_back(entry.name);
    return names;
}

using HomeScreen = HomeGameTest;

// The switch works only when VersionOffMode equals the running version: with ".1" appended nothing
// is hidden. OffMode2 is split at the bare comma without trimming, so "Ghost, Old" yields "Ghost"
// and " Old", and the second matches no theme. Unknown names are passed over without spoiling the
// rest of the list.
TEST_F(HomeScreen, TheRemoteSwitchHidesExactlyTheNamedThemesForThisVersionOnly) {
    struct Case {
        const char* what;
        std::string version;
        std::string offMode;
        std::set<std::string> hidden;
    };
    const std::string thisVersion = engine::Application::version();
    const Case cases[] = {
        {"a bare comma", thisVersion, "Ghost,Old", {"Ghost", "Old"}},
        {"a space after the comma", thisVersion, "Ghost, Old", {"Ghost"}},
        {"another version", thisVersion + ".1", "Ghost,Old", {}},
        {"an empty list", thisVersion, "", {}},
        {"an unknown name", thisVersion, "Jazz,RatDance", {"RatDance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before Launch(), which starts with the values found in the data folder. The
        // previous case's session has already ended with its loop pass, so every case is a launch
        // of its own.
        SeedRemoteValues({{"VersionOffMode", c.version}, {"OffMode2", c.offMode}});
        auto game = Launch();
        game->ReachHome();
        for (const std::string& theme : ThemeNames())
            EXPECT_EQ(game->IsShown(theme, "UIHome"), !c.hidden.contains(theme)) << theme;
    }
}

TEST_F(HomeScreen, ShownThemesCloseRanksWhereHiddenOnesWere) {
    SeedRemoteValues(
        {{"VersionOffMode", std::string(engine::Application::version())}, {"OffMode2", "Wedding,Ghost"}});
    auto game = Launch();
    game->ReachHome();
    std::vector<json> screens;
    // Hidden themes are skipped here, so an index into `screens` is a position among the shown
    // themes and not a position in the enum.
    for (const std::string& theme : ThemeNames())
        if (game->IsShown(theme, "UIHome")) screens.push_back(game->Find(theme, "UIHome")["screen"]);
    // Fatal, because the row and column checks below mean nothing unless exactly the two named
    // themes have dropped out.
    ASSERT_EQ(screens.size(), 8u);
    // Two to a row, in child order: Gym and SquidGame share the first row.
    for (size_t i = 0; i < screens.size(); ++i) {
        // i % 2 is the column and i - i % 2 the first item of the row. Item 5, for example, must
        // share its x with item 1 and its y with item 4.
        EXPECT_FLOAT_EQ(screens[i][0].get<float>(), screens[i % 2][0].get<float>()) << i;
        EXPECT_FLOAT_EQ(screens[i][1].get<float>(), screens[i - i % 2][1].get<float>()) << i;
        // From the second row on, each item must have a smaller screen y than the one two places
        // earlier, which rules out all rows landing on the same spot.
        if (i >= 2) {
            EXPECT_LT(screens[i][1].get<float>(), screens[i - 2][1].get<float>()) << i;
        }
    }
    EXPECT_LT(screens[0][0].get<float>(), screens[1][0].get<float>());
}

// def_AnchorPos_Footer keeps the designed position, so the expected height is that y plus the
// lift, whatever the template says. This test relies on the launch configuration still letting a
// banner load with AdMob turned off.
TEST_F(HomeScreen, TheFooterRisesAboveALoadedBanner) {
    auto game = Launch();
    game->ReachHome();
    game::UIHome* home = game::GameMgr::instance->uiMgr->uiHome;
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->rectFooter, nullptr);
    EXPECT_FLOAT_EQ(home->rectFooter->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(home->rectFooter->anchoredPosition.y,
                    home->def_AnchorPos_Footer.y + game::UIHome::kFooterLiftOverBanner);
}

// Builds the screen in a bare world instead of launching the game, so no banner ever loads and the
// footer must stay at its designed anchor. Without a launcher the test has to register the
// components and set the resource roots itself, both before the template is loaded.
TEST(HomeScreenWithoutAds, TheFooterKeepsItsDesignedPlace) {
    engine::World world;
    world.MakeCurrent();
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    engine::GameObject* layer = world.CreateGameObject("CanvasHome");
    layer->transform().EnsureRect();
    const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate("UI/UIHome");
    ASSERT_NE(prefab, nullptr);
    auto* home = world.Instantiate(*prefab, layer)->GetComponent<game::UIHome>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->rectFooter, nullptr);
    EXPECT_FLOAT_EQ(home->rectFooter->anchoredPosition.x, home->def_AnchorPos_Footer.x);
    EXPECT_FLOAT_EQ(home->rectFooter->anchoredPosition.y, home->def_AnchorPos_Footer.y);
}

TEST_F(HomeScreen, TappingAThemeStartsItsBasicGameAndLogsIt) {
    auto game = Launch();
    game->ReachHome();
    game->Tap("Wedding", "UIHome");
    game->AwaitSwitch();
    json s = game->State();
    EXPECT_EQ(s["vars"]["gameMode"], "Basic");
    EXPECT_EQ(s["vars"]["beatModeSelected"], "Wedding");
    EXPECT_TRUE(Contains(s["panels"], "UIGameplay")) << s["panels"].dump();
    EXPECT_FALSE(Contains(s["panels"], "UIHome")) << s["panels"].dump();
    bool logged = false;
    // The parameters are searched as dumped text, so the check holds under whatever key the theme
    // is stored.
    for (const json& event : s["analytics"])
        logged = logged ||
                 (event["name"] == "PlayMode" && event["params"].dump().find("Wedding") != std::string::npos);
    EXPECT_TRUE(logged) << s["analytics"].dump();
}

TEST_F(HomeScreen, ComingBackHomeShowsTheSameScreenAgain) {
    auto game = Launch();
    game->ReachHome();
    game->Tap("Gym", "UIHome");
    game->AwaitSwitch();
    game::GameMgr::instance->sceneMgr->BackToHome();
    game->AwaitSwitch();
    json s = game->State();
    EXPECT_TRUE(Contains(s["panels"], "UIHome"));
    // Counts the entries, since Contains() would also be satisfied by a second home screen opened
    // on top of the first.
    int homes = 0;
    for (const json& panel : s["panels"]) homes += panel == "UIHome";
    EXPECT_EQ(homes, 1);
    EXPECT_TRUE(game->IsShown("Gym", "UIHome"));
}

// The tap records RateGame as the reason for leaving. Coming back into focus uses that reason up
// and resets it to None, so a later departure is not mistaken for a visit to the store.
TEST_F(HomeScreen, RateOpensTheStorePageWithoutAnAppOpenAdOnTheWayBack) {
    auto game = Launch();
    game->ReachHome();
    game->Tap("bt_rate", "UIHome");
    json s = game->State();
    EXPECT_EQ(s["vars"]["causeLeaveGame"], "RateGame");
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), engine::Application::storeUrl());

    // Losing and regaining focus stands in for the player's trip to the store page and back.
    game->Send({{"cmd", "app"}, {"focus", false}});
    game->Send({{"cmd", "app"}, {"focus", true}});
    EXPECT_EQ(game->State()["vars"]["causeLeaveGame"], "None");
}

TEST_F(HomeScreen, MiniGameButtonsOpenTheirLevelListsOnceTheyArePackaged) {
    struct Case {
        const char* button;
        game::UIName list;
        const char* panel;
    };
    const Case cases[] = {
        {"bt_audition", game::UIName::PopupChooseLevelAudition, "PopupChooseLevelAudition"},
        {"bt_snakegame", game::UIName::PopupChooseLevelSnake, "PopupChooseLevelSnake"},
    };
    auto game = Launch();
    game->ReachHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const bool packaged = engine::Resources::Instance()
                                  .Resolve(game::UIConfig::UIPrefabPath().at(c.list).path, {".json"})
                                  .has_value();
        game->Tap(c.button, "UIHome");
        json panels = game->State()["panels"];
        EXPECT_EQ(Contains(panels, c.panel), packaged) << panels.dump();
        EXPECT_TRUE(Contains(panels, "UIHome"));
        // Closes the list so that the next case starts from the plain home screen.
        if (packaged) game::GameMgr::instance->popupMgr->HidePopUp(c.list);
    }
}

}  // namespace
