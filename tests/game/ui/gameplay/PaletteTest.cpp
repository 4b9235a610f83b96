// The palette as the player sees it: every beat of the theme in order, with its picture, caption
// and lock badge, kept in step with the stage, and rebuilt for each theme.
#include <gtest/gtest.h>

#include "GameplayScreenFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"

namespace gameplay_ui_testing {
namespace {

// Compares the driver's palette snapshot and the buttons themselves with the game data, beat by
// beat, so the expected order and locks follow the content and are not written out here.
TEST_F(GameplayScreenTest, ThePaletteShowsEveryBeatOfTheThemeInOrderWithItsPictureCaptionAndLock) {
    EnterBasicGame(game::BeatMode::Gym);
    const auto& data = *Root().gameDataMgr;
    const std::vector<std::string>& ids = data.dictModePlayBeats.At(game::BeatMode::Gym);
    // A lower bound on the content, without which an empty theme would pass the loops below
    // unchecked.
    ASSERT_GE(ids.size(), 12u);

    const json palette = State()["palette"];
    // Must stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(palette.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const json& entry = palette[i];
        EXPECT_EQ(entry["id"], ids[i]);
        EXPECT_TRUE(entry["shown"]);
        EXPECT_FALSE(entry["off"]);
        EXPECT_EQ(entry["ads"], data.dictDataBeat.At(ids[i]).isLockByAds);
        game::BeatButton& button = Button(ids[i]);
        EXPECT_EQ(button.index(), static_cast<int>(i));
        ASSERT_NE(button.txtName, nullptr);
        EXPECT_FALSE(button.txtName->text.empty());
        // The image is enabled exactly when it has a sprite, so a beat without a picture has its
        // icon switched off.
        EXPECT_EQ(button.icon->sprite != nullptr, button.icon->enabled());
        // Inside the tray at the bottom of the 1080 x 2520 screen.
        const float x = entry["screen"][0], y = entry["screen"][1];
        EXPECT_GT(x, 0);
        EXPECT_LT(x, 1080);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, 920);
    }
    // Cells never overlap: every pair is at least a cell apart on one axis.
    for (size_t a = 0; a < palette.size(); ++a)
        for (size_t b = a + 1; b < palette.size(); ++b) {
            const float dx = std::abs(float(palette[a]["screen"][0]) - float(palette[b]["screen"][0]));
            const float dy = std::abs(float(palette[a]["screen"][1]) - float(palette[b]["screen"][1]));
            // One axis is enough: two buttons in the same column have dx 0 and pass when dy is at
            // least the cell height of 200.
            EXPECT_TRUE(dx >= 180 || dy >= 200) << a << " and " << b << " overlap";
        }
}

TEST_F(GameplayScreenTest, ASmallerThemeHidesTheSpareButtonsAndALargerOneReusesThem) {
    EnterBasicGame(game::BeatMode::Gym);
    auto& themes = Root().gameDataMgr->dictModePlayBeats;
    // Copied because GetOrAdd below may add an entry to the same dictionary, and these ids are
    // needed until the end.
    const std::vector<std::string> gym = themes.At(game::BeatMode::Gym);
    // A theme of 5 beats, to see the spare buttons go.
    std::vector<std::string>& wedding = themes.GetOrAdd(game::BeatMode::Wedding);
    // Shortens the list in the game's own data through the reference, before the Wedding screen is
    // first shown.
    wedding.resize(5);
    engine::Transform& container = *Screen().trContentBeats;
    const int made = container.childCount();
    ASSERT_EQ(made, static_cast<int>(gym.size()));

    LeaveGame();
    EnterBasicGame(game::BeatMode::Wedding);
    EXPECT_EQ(container.childCount(), made) << "buttons are never destroyed";
    // The first five children carry the new theme; the rest stay in the container, inactive, ready
    // for the larger theme.
    for (int i = 0; i < made; ++i) EXPECT_EQ(container.GetChild(i)->gameObject().activeSelf(), i < 5) << i;
    EXPECT_EQ(State()["palette"].size(), 5u);
    // Asks the screen directly, because the Button helper treats a null result as a failure and
    // dereferences it.
    EXPECT_EQ(Screen().ButtonOf(gym[0]), nullptr) << "the other theme's ids are forgotten";

    LeaveGame();
    EnterBasicGame(game::BeatMode::Gym);
    EXPECT_EQ(container.childCount(), made) << "going back makes no new buttons";
    for (int i = 0; i < made; ++i) EXPECT_TRUE(container.GetChild(i)->gameObject().activeSelf()) << i;
}

// The switch needs both parts: on with a matching version opens the beats, while on with a longer
// version string, or off with the right one, leaves locks in place.
TEST_F(GameplayScreenTest, TheRemoteUnlockAllSwitchOpensEveryBeatOnlyForThisExactVersion) {
    const std::string version = engine::Application::version();
    struct Case {
        bool on;
        std::string version;
        bool unlocked;
    };
    bool inGame = false;
    for (const Case& c :
         {Case{true, version, true}, Case{true, version + "1", false}, Case{false, version, false}}) {
        SCOPED_TRACE((c.on ? "on for \"" : "off for \"") + c.version + "\"");
        // Starts from the full current set and changes two keys, so the other remote values are
        // handed back as they were.
        sdk::RemoteValues values = Root().remoteConfigMgr->service().GetAll();
        values["IsUnlockAllItem"] = c.on;
        values["VersionGameUnlockAllItem"] = c.version;
        Root().remoteConfigMgr->service().SetDefaults(values);
        // The first pass comes from the home screen and has no game to leave. Later passes must
        // enter again for the new values to reach the palette.
        if (inGame) LeaveGame();
        EnterBasicGame(game::BeatMode::Gym);
        inGame = true;
        int locked = 0;
        const json palette = State()["palette"];
        for (const json& entry : palette) locked += entry["ads"].get<bool>();
        // Tests both directions: the unlocked case allows no locked beat, and the others require
        // at least one.
        EXPECT_EQ(locked == 0, c.unlocked) << locked << " locked";
        EXPECT_EQ(Screen().beatsLock.empty(), c.unlocked);
    }
}

// Changes just the mode flag while the Basic screen stays up, then calls the slot directly, so the
// mode is what decides whether the palette reacts.
TEST_F(GameplayScreenTest, BeatsComingAndGoingOutsideBasicGamesLeaveThePaletteAlone) {
    EnterBasicGame(game::BeatMode::Gym);
    game::SlotBeatController* slot = Slots()[0];
    const std::string beat = FreeBeat();
    // The audition and snake singers apply and remove beats through the same slot component.
    game::GeneralVariables::gameMode = game::GameMode::Audition;
    slot->ApplyBeat(beat, false);
    EXPECT_FALSE(Button(beat).IsOff());
    game::GeneralVariables::gameMode = game::GameMode::Basic;
    // Empties the slot and applies the same beat again, this time in Basic mode, where the button
    // must turn grey.
    slot->RemoveBeat();
    slot->ApplyBeat(beat, false);
    EXPECT_TRUE(Button(beat).IsOff());
    game::GeneralVariables::gameMode = game::GameMode::Snake;
    slot->RemoveBeat();
    // The beat has left the slot, yet its button stays grey, because a removal outside Basic mode
    // does not reach the palette.
    EXPECT_TRUE(Button(beat).IsOff());
    game::GeneralVariables::gameMode = game::GameMode::Basic;
}

}  // namespace
}  // namespace gameplay_ui_testing
