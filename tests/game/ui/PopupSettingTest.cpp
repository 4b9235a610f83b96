// The settings popup in the running game: the switches and the volume sliders and what they
// persist, the clock freeze and the paused singers while it is open, and the way home from a game.
#include <gtest/gtest.h>

#include <string>

#include "HomeGameSession.h"
#include "engine/audio/AudioSource.h"
#include "game/data/GameDataMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"

namespace {

using homeui_testing::Contains;
using homeui_testing::HomeGameTest;
using homeui_testing::json;

// Adds two probes to the shared session fixture: the level that reaches the audio mixer and the
// "off" picture on a switch. Together with the stored prefs they let a test check a switch in all
// three places where it shows.
class PopupSettingTest : public HomeGameTest {
  protected:
    static float Level(homeui_testing::HomeGameSession& game, const char* parameter) {
        // The start value matches no level the tests expect. EXPECT_TRUE does not stop the test,
        // so a parameter that cannot be read also fails the caller's comparison instead of passing
        // as 0 dB.
        float db = 12345.0f;
        EXPECT_TRUE(game.runtime().audio()->mixer().GetFloat(parameter, &db)) << parameter;
        return db;
    }
    static bool OffShown(homeui_testing::HomeGameSession& game, const std::string& button) {
        return game.IsShown("off", button);
    }
};

// A press anywhere along a slider's pill, or just above it where a thumb lands, sets its level by
// where it is; a drag follows the finger. Each slider stores its own level only.
TEST_F(PopupSettingTest, AVolumeSliderFollowsThePressAlongItsPillAndStoresItsOwnLevel) {
    auto game = Launch();
    game->ReachHome();
    game->Tap("bt_setting", "UIHome");
    // The array holds x, y, width and height in the same coordinates that the touch command takes,
    // so the test follows the layout instead of fixing pixel positions.
    const json pill = game->Find("bar", "slider_music")["screen"];
    ASSERT_TRUE(pill.is_array());
    const float x = pill[0], y = pill[1], w = pill[2], h = pill[3];
    // Turns a fraction of the pill's width and an offset from its middle line into a touch point.
    // With x = 100 and w = 200, along = 0.3 gives 160; an offset of h / 2 is the pill's upper
    // edge.
    auto at = [&](float along, float above) { return json{x + along * w, y + h / 2 + above}; };
    auto touch = [&](const char* phase, const json& p) {
        game->Send({{"cmd", "touch"}, {"phase", phase}, {"x", p[0]}, {"y", p[1]}});
    };
    struct Case {
        const char* what;
        float along, above;
    };
    // The second press lands 20 units beyond the upper edge. Its fraction differs from the first
    // one, so it cannot pass on the level the first press left behind.
    const Case cases[] = {{"on the pill", 0.3f, 0}, {"just above the pill", 0.8f, h / 2 + 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touch("down", at(c.along, c.above));
        touch("up", at(c.along, c.above));
        const json prefs = game->State()["prefs"];
        EXPECT_NEAR(prefs["MusicVolume"].get<float>(), c.along, 0.01f);
        // The sound level must still be at full, which shows that the music slider writes no other
        // key.
        EXPECT_EQ(prefs["SoundVolume"], 1.0);
    }
    // The finger lands at 0.2 and lifts at 0.6, so a slider that only read the first press would
    // store 0.2 and fail.
    touch("down", at(0.2f, 0));
    touch("move", at(0.6f, 0));
    touch("up", at(0.6f, 0));
    EXPECT_NEAR(game->State()["prefs"]["MusicVolume"].get<float>(), 0.6f, 0.01f);
    // Had this press counted, the level would become 0.5, ten times the tolerance away from 0.6.
    // The unchanged value therefore proves that the press was ignored.
    touch("down", at(0.5f, 90));  // on the caption, out of the pill's reach
    touch("up", at(0.5f, 90));
    EXPECT_NEAR(game->State()["prefs"]["MusicVolume"].get<float>(), 0.6f, 0.01f);
}

TEST_F(PopupSettingTest, OpenedOverTheHomeScreenItFreezesTheClockUntilClosedAndOffersNoWayHome) {
    auto game = Launch();
    game->ReachHome();
    game->Tap("bt_setting", "UIHome");
    json s = game->State();
    EXPECT_TRUE(Contains(s["panels"], "PopupSetting")) << s["panels"].dump();
    EXPECT_EQ(s["timeScale"], 0.0);
    // Game time is compared exactly: at time scale 0 the half second that follows must add nothing
    // at all.
    const double frozenAt = s["time"];
    game->Advance(0.5);
    EXPECT_EQ(game->State()["time"], frozenAt);
    EXPECT_FALSE(game->IsShown("bt_home", "PopupSetting"));

    game->Tap("bt_close", "PopupSetting");
    s = game->State();
    EXPECT_FALSE(Contains(s["panels"], "PopupSetting"));
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_TRUE(Contains(s["panels"], "UIHome"));
}

TEST_F(PopupSettingTest, EachSwitchFlipsItsStoredChannelAtOnceAndKeepsItAcrossLaunches) {
    {
        auto game = Launch();
        game->ReachHome();
        game->Tap("bt_setting", "UIHome");
        EXPECT_FALSE(OffShown(*game, "bt_music"));
        EXPECT_FALSE(OffShown(*game, "bt_sound"));

        game->Tap("bt_music", "PopupSetting");
        json prefs = game->State()["prefs"];
        EXPECT_EQ(prefs["Music"], 0);
        // Sound has not been touched yet, so its key may be missing; only a stored 0 would mean
        // that the music switch had changed it too.
        EXPECT_FALSE(prefs.contains("Sound") && prefs["Sound"] == 0);
        EXPECT_TRUE(OffShown(*game, "bt_music"));
        EXPECT_FALSE(OffShown(*game, "bt_sound"));
        // A channel that is switched off sits at -90 dB and one that is on at 0 dB, so the tap
        // must reach the mixer at once and not just the prefs.
        EXPECT_EQ(Level(*game, "MusicVolume"), -90.0f);
        EXPECT_EQ(Level(*game, "SoundVolume"), 0.0f);

        // Two taps bring the switch back to on. The key must now exist and hold 1, unlike the
        // untouched state above, where it could be missing.
        game->Tap("bt_sound", "PopupSetting");
        game->Tap("bt_sound", "PopupSetting");
        EXPECT_EQ(game->State()["prefs"]["Sound"], 1);
        EXPECT_FALSE(OffShown(*game, "bt_sound"));

        // Reopening checks that the popup draws its switches from the current setting and not from
        // their default look.
        game->Tap("bt_close", "PopupSetting");
        game->Tap("bt_setting", "UIHome");
        EXPECT_TRUE(OffShown(*game, "bt_music"));
    }
    auto later = Launch();
    later->ReachHome();
    // The level is read before the popup is opened in this launch, so it shows that starting the
    // game applies the stored switch without help from the popup.
    EXPECT_EQ(Level(*later, "MusicVolume"), -90.0f);
    later->Tap("bt_setting", "UIHome");
    EXPECT_TRUE(OffShown(*later, "bt_music"));
    later->Tap("bt_music", "PopupSetting");
    EXPECT_EQ(later->State()["prefs"]["Music"], 1);
    EXPECT_FALSE(OffShown(*later, "bt_music"));
    EXPECT_EQ(Level(*later, "MusicVolume"), 0.0f);
}

TEST_F(PopupSettingTest, OverAGameItPausesTheSingersAndItsHomeButtonEndsTheGame) {
    auto game = Launch();
    game->ReachHome();
    game->EnterBasicGame("Gym");
    game::GameMgr* root = game::GameMgr::instance;
    ASSERT_NE(root->gameplayMgr, nullptr);
    game::SlotBeatController* slot = root->gameplayMgr->BasicSlots().at(0);
    // Gives the slot a beat so that a singer is really playing. Without the two asserts below, the
    // later check for silence could pass on a slot that never made a sound.
    slot->ApplyBeat(root->gameDataMgr->dictModePlayBeats.At(game::BeatMode::Gym).front(), false);
    game->Advance(0.2);
    ASSERT_NE(slot->soundBeat, nullptr);
    ASSERT_TRUE(slot->soundBeat->isPlaying());

    root->popupMgr->ShowPopup(game::UIName::PopupSetting, game::CanvasType::CanvasPopupGameplay);
    game->Advance(0.1);
    EXPECT_EQ(game->State()["timeScale"], 0.0);
    EXPECT_FALSE(slot->soundBeat->isPlaying());
    // The home button is offered here but not over the home screen, because only here is there a
    // game to leave.
    EXPECT_TRUE(game->IsShown("bt_home", "PopupSetting"));

    game->Tap("bt_close", "PopupSetting");
    EXPECT_EQ(game->State()["timeScale"], 1.0);
    // Closing must resume the singer that was paused; the slot still has its beat, so nothing is
    // applied again.
    EXPECT_TRUE(slot->soundBeat->isPlaying());

    // The popup is opened again because its home button has to work from the paused state. The
    // time scale must return to 1 on this way out too, or the home screen would stay frozen.
    root->popupMgr->ShowPopup(game::UIName::PopupSetting, game::CanvasType::CanvasPopupGameplay);
    game->Tap("bt_home", "PopupSetting");
    json s = game->State();
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_TRUE(Contains(s["panels"], "UIHome")) << s["panels"].dump();
    EXPECT_FALSE(Contains(s["panels"], "UIGameplay"));
    EXPECT_FALSE(Contains(s["panels"], "PopupSetting"));
}

}  // namespace
