// Mix codes against the real stage: a stage's code rebuilds it exactly from the home screen, in
// step; what is locked on this device stays locked; a code that cannot be used changes nothing.
#include "engine/platform/LaunchOptions.h"
#include "game/core/GameEvents.h"
#include "game/song/MixCode.h"
#include "game/song/MixCodeOpener.h"
#include "game/song/StageMix.h"
#include "game/ui/gameplay/GameplayScreenFixture.h"

namespace gameplay_ui_testing {
namespace {

using game::MixStage;
using game::StageMix;

// Gives the gameplay screen tests two helpers: one reads the live stage back as a mix, the other
// tells whether a refused code left the player at home. The tests compare mixes taken before and
// after a code is opened, or look at the slots, toasts and selected theme that follow.
class MixCodeStageTest : public GameplayScreenTest {
  protected:
    // A failed capture is recorded as a test failure and an empty mix is returned, so the caller
    // can go on without reading an absent value.
    MixStage Capture() {
        auto mix = StageMix::Capture(Stage());
        EXPECT_TRUE(mix.has_value());
        return mix.value_or(MixStage{});
    }
    // Both panels are checked, since the home panel alone would not show that the gameplay panel
    // is absent.
    bool AtHome() { return PanelShown("UIHome") && !PanelShown("UIGameplay"); }
};

// Each case builds a stage, takes its code, leaves, and opens the code from home. The full case
// fills slots 0 to 6 and leaves out slot 7, which starts locked. The solo case puts beats on slots
// 0, 2, 4 and 6, then pauses all but slot 2.
TEST_F(MixCodeStageTest, AStagesCodeRebuildsItFromHomeInStep) {
    const struct {
        const char* name;
        game::BeatMode theme;
        std::function<void()> build;
    } cases[] = {
        {"empty", game::BeatMode::Gym, {}},
        {"full", game::BeatMode::Wedding,
         [this] {
             for (int i = 0; i < 7; ++i) DragBeatTo(FreeBeat(i), Slots()[static_cast<size_t>(i)]);
         }},
        {"paused", game::BeatMode::Gym,
         [this] {
             for (int i = 0; i < 3; ++i) DragBeatTo(FreeBeat(i), Slots()[static_cast<size_t>(i)]);
             Root().gameEvents->onPauseBeat.Raise(Slots()[1]);
         }},
        {"solo", game::BeatMode::Ghost,
         [this] {
             for (int i = 0; i < 4; ++i) DragBeatTo(FreeBeat(i), Slots()[static_cast<size_t>(2 * i)]);
             Root().gameEvents->onPauseOtherBeats.Raise(Slots()[2]);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterBasicGame(c.theme);
        Stage().SelectBackground(game::BackgroundType::UnderSea);
        // The empty case has no build step, and calling an empty std::function would throw.
        if (c.build) c.build();
        Frames(30);
        const MixStage before = Capture();
        const std::string code = State()["mixCode"];
        EXPECT_EQ(code, game::MixCode::Encode(before));
        LeaveGame();
        // No case uses this theme or background, so a code that failed to set them could not pass
        // by finding the old values still in place.
        game::GeneralVariables::beatModeSelected = game::BeatMode::Office;
        game::GeneralVariables::backgroundSelected = game::BackgroundType::Beach;

        std::string error;
        ASSERT_TRUE(game::MixCodeOpener::Open(code, &error)) << error;
        Frames(2);
        EXPECT_EQ(Capture(), before);
        EXPECT_EQ(State()["vars"]["backgroundSelected"], "UnderSea");
        // In step: every playing singer of one cycle length is at the same place in its clip.
        std::map<int, double> positionOfCycle;
        const json state = State();  // the loop below must not walk a temporary
        for (const json& slot : state["stage"]["slots"]) {
            // Empty and paused slots have no running clip to compare.
            if (slot["isEmpty"] || slot["IsPausing"]) continue;
            const int cycle = slot["cycleLoop"];
            // The first playing singer of a cycle length sets the reference for the rest. The
            // count check comes first because operator[] would insert a position of 0 for a new
            // length.
            if (!positionOfCycle.count(cycle)) positionOfCycle[cycle] = slot["audioTime"];
            EXPECT_DOUBLE_EQ(slot["audioTime"].get<double>(), positionOfCycle[cycle]) << slot.dump();
        }
        LeaveGame();
    }
}

TEST_F(MixCodeStageTest, ACodeNeverUnlocksASlotOrABeat) {
    EnterBasicGame(game::BeatMode::Gym);
    const auto& beats = Beats();
    // A mix names a beat by its index, so the locked beat's place in the list is worked out here,
    // while the game is open.
    const int locked = static_cast<int>(std::find(beats.begin(), beats.end(), LockedBeat()) - beats.begin());
    LeaveGame();
    // A beat on the locked slot 7 and a locked beat on slot 0, as a device that had both open made it.
    MixStage mix{game::BeatMode::Gym, game::BackgroundType::NightCity, std::vector<game::MixSlotState>(8)};
    // Only slot 1 gets a free beat on an open slot. Slot 0 is refused for its beat and slot 7 for
    // its lock, which makes the 2 in the toast. Opening still succeeds, with those two slots left
    // empty.
    mix.slots[0].beat = locked;
    mix.slots[1].beat = 0;
    mix.slots[7].beat = 1;
    // Entering the game above may already have asked for ads, so the counts are compared with
    // these and not with zero.
    const int rewardsBefore = ads->rewardRequests, interstitialsBefore = ads->interstitialRequests;
    ASSERT_TRUE(game::MixCodeOpener::Open(game::MixCode::Encode(mix)));
    Frames(1);
    EXPECT_TRUE(Slots()[0]->isEmpty);
    EXPECT_FALSE(Slots()[1]->isEmpty);
    EXPECT_TRUE(Slots()[7]->isEmpty);
    EXPECT_TRUE(Slots()[7]->isLock);
    EXPECT_TRUE(Button(LockedBeat()).IsAds());
    const json toasts = State()["toasts"];
    ASSERT_FALSE(toasts.empty());
    EXPECT_NE(toasts.back().get<std::string>().find("2 beats stay locked"), std::string::npos)
        << toasts.dump();
    EXPECT_EQ(ads->rewardRequests, rewardsBefore) << "a code asks for no ad";
    EXPECT_EQ(ads->interstitialRequests, interstitialsBefore);
}

TEST_F(MixCodeStageTest, ACodeThatCannotBeUsedChangesNothing) {
    MixStage tooMany{game::BeatMode::Gym, game::BackgroundType::NightCity,
                     std::vector<game::MixSlotState>(12)};
    MixStage unknownBeat{game::BeatMode::Gym, game::BackgroundType::NightCity,
                         std::vector<game::MixSlotState>(8)};
    // The codec itself can carry a beat this high, so this code is well formed and is refused only
    // because the theme has no such beat.
    unknownBeat.slots[0].beat = 60;
    std::string good = game::MixCode::Encode(unknownBeat);
    // The corrupted case picks its replacement by the character already there, so the code really
    // changes. FromBody builds codes from chosen bytes, the first being the version and the second
    // the theme.
    const struct {
        const char* name;
        std::string code;
    } cases[] = {
        {"corrupted", good.substr(0, 5) + (good[5] == 'Q' ? "R" : "Q") + good.substr(6)},
        {"truncated", good.substr(0, good.size() - 4)},
        {"wrong version", game::MixCode::FromBody({9, 0, 5, 0})},
        {"other theme", game::MixCode::FromBody({1, 77, 5, 0})},
        {"beat the theme does not have", good},
        {"more singers than the stage", game::MixCode::Encode(tooMany)},
        {"foreign", "https://example.com/?mix=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each attempt and checked afterwards: a refused code must not leave its own
        // theme selected, even if it was read far enough to know it.
        game::GeneralVariables::beatModeSelected = game::BeatMode::Office;
        std::string error;
        EXPECT_FALSE(game::MixCodeOpener::Open(c.code, &error));
        EXPECT_FALSE(error.empty());
        const json state = State();
        EXPECT_TRUE(AtHome());
        EXPECT_EQ(state["vars"]["beatModeSelected"], "Office");
        ASSERT_FALSE(state["toasts"].empty());
        // Toasts may pile up from case to case, so only the newest is compared. It must show the
        // same reason the caller received.
        EXPECT_EQ(state["toasts"].back(), error);
    }
}

TEST_F(MixCodeStageTest, TheLaunchCodeOpensOnceWhenHomeShows) {
    MixStage mix{game::BeatMode::Baby, game::BackgroundType::Space, std::vector<game::MixSlotState>(8)};
    mix.slots[3].beat = 0;
    // The lock is part of the code, so without it the code read back from the new stage would
    // differ from this one.
    mix.slots[7].locked = true;  // as every new stage has it
    const std::string code = game::MixCode::Encode(mix);
    // The code passes through the command-line parser, so the flag is tested along with the
    // opening.
    const auto options = engine::LaunchOptions::Parse(std::vector<std::string>{"--mix", code});
    game::MixCodeOpener::SetLaunchCode(options.mixCode);
    // Every home button asks when it shows; the code is opened by the first only.
    game::MixCodeOpener::OpenLaunchCode();
    game::MixCodeOpener::OpenLaunchCode();
    Frames(2);
    EXPECT_TRUE(PanelShown("UIGameplay"));
    EXPECT_EQ(State()["mixCode"], code);
    // The second call must stay silent as well, with no message about a code that is already used.
    EXPECT_TRUE(State()["toasts"].empty()) << State()["toasts"].dump();
}

}  // namespace
}  // namespace gameplay_ui_testing
