// A Basic game on the stage: the slots it builds, restart and going home, random auto-play, the
// slot gestures, the locked slot, the drop interstitial and the ad timers.
#include <gtest/gtest.h>

#include <set>

#include "StageFakes.h"
#include "StageWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/data/GameConfig.h"
#include "game/stage/StageScreens.h"
#include "game/ui/PopupMgr.h"

namespace stage_test {
namespace {

using game::GeneralVariables;

class StageGame : public StageWorld {
  protected:
    // The transition overlay takes every touch until it hides itself.
    void WaitForTheOverlay() { Advance(0.5); }
    int removeEvents = 0;
    // Counts from this call on, so removals raised earlier are not included. A second call in the
    // same test would add a second listener and count each event twice.
    void ListenForRemovals() {
        root()->gameEvents->onRemoveBeat.Add([this](game::SlotBeatController*) { ++removeEvents; });
    }
    // Counts by asking the slots themselves, which gives the tests a figure independent of the
    // stage's own CountSlotFilled.
    int FilledSlots() const {
        int n = 0;
        for (auto* s : slots()) n += !s->IsSlotEmpty();
        return n;
    }
};

TEST_F(StageGame, BuildsEightSlotsWithTheLastLockedAndTheUnlockedBeatsForAutoPlay) {
    EnterBasic(game::BeatMode::Gym);
    ASSERT_EQ(slots().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(slot(i).IsSlotLock(), i == 7) << i;
        ASSERT_NE(slot(i).defaultGuy, nullptr);
        EXPECT_TRUE(slot(i).IsSlotEmpty());
    }
    EXPECT_TRUE(slot(7).goAds->activeSelf());
    EXPECT_FALSE(slot(0).goAds->activeSelf());
    // Vector equality also checks the order of the ids, not just which ones are present.
    EXPECT_EQ(stage()->idBeatAvailables,
              (std::vector<std::string>{"g_one", "g_two", "g_three", "g_three_step", "g_four"}));
    // Every slot's snapshot point reaches that slot's own collider.
    const auto s = snapshot()["stage"]["slots"];
    ASSERT_EQ(s.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // Goes the opposite way to a touch: the snapshot's screen point is turned back into a
        // world point and given to physics. A point that lands on a neighbour's collider fails the
        // comparison with this slot's own object.
        const engine::Vec3 world =
            engine::Camera::main()->ScreenToWorldPoint({s[i]["screen"][0], s[i]["screen"][1], 0});
        auto* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
        ASSERT_NE(hit, nullptr) << i;
        EXPECT_EQ(hit->gameObject(), slot(i).gameObject()) << i;
    }
}

TEST_F(StageGame, RestartEmptiesTheSlotsQuietlyAndKeepsLockBackgroundAndAdTimers) {
    EnterBasic(game::BeatMode::Wedding);
    ListenForRemovals();
    stage()->SelectBackground(game::BackgroundType::Beach);
    for (int i = 0; i < 3; ++i) slot(i).ApplyBeat("w_" + std::to_string(i + 1), false);
    // Only the flag is set, without TurnOnPlayRandomBeat, because the test needs just to see
    // restart clear it.
    GeneralVariables::isAutoPlayRandom = true;
    root()->gameEvents->onRestart.Raise();
    // The slots were emptied, yet the listener heard nothing: restart does not announce its
    // removals through onRemoveBeat.
    EXPECT_EQ(removeEvents, 0);
    EXPECT_EQ(FilledSlots(), 0);
    EXPECT_EQ(stage()->CountSlotFilled(), 0);
    EXPECT_FALSE(stage()->IsLoopRunning());
    EXPECT_FALSE(GeneralVariables::isAutoPlayRandom);
    EXPECT_TRUE(slot(7).IsSlotLock());
    EXPECT_TRUE(stage()->dictBg.at(game::BackgroundType::Beach)->activeSelf());
    // NightCity is what ResetRunState selects, so a restart that fell back to the starting
    // background would show up here.
    EXPECT_FALSE(stage()->dictBg.at(game::BackgroundType::NightCity)->activeSelf());
    EXPECT_TRUE(stage()->tweenShowCollapBanner.IsActive());
    EXPECT_TRUE(stage()->tweenShowAdsBreak.IsActive());

    // The next game on the same run keeps the background; its slots are rebuilt and locked again.
    root()->sceneMgr->BackToHome();
    // The old slots are gone within a frame of going home, as the next test checks, so the new
    // game starts without them.
    Frames(2);
    EnterBasic(game::BeatMode::Wedding);
    EXPECT_EQ(GeneralVariables::backgroundSelected, game::BackgroundType::Beach);
    EXPECT_TRUE(slot(7).IsSlotLock());
}

TEST_F(StageGame, GoingHomeResetsTheSlotsThenDestroysThem) {
    EnterBasic(game::BeatMode::Wedding);
    ListenForRemovals();
    slot(0).ApplyBeat("w_1", false);
    slot(1).ApplyBeat("w_2", false);
    // Kept before leaving, because the slot gives its singer up on reset. The pointer can still be
    // read afterwards since the singer returns to its pool instead of being destroyed.
    engine::GameObject* singer = slot(0).beatGuy();
    ASSERT_NE(singer, nullptr);
    root()->sceneMgr->BackToHome();
    EXPECT_EQ(removeEvents, 0);          // reset through onLeaveGame, without events
    EXPECT_FALSE(singer->activeSelf());  // back in its pool, not destroyed with the slot
    // The slot objects leave the container by the next frame, so the child count is read after it.
    Frames(1);
    EXPECT_EQ(stage()->trContainBeatsBasicMode->childCount(), 0);
    EXPECT_FALSE(stage()->IsLoopRunning());
    EXPECT_FALSE(stage()->tweenShowAdsBreak.IsActive());
    EXPECT_EQ(GeneralVariables::currentIndexClipBeat, 0);
    EXPECT_EQ(snapshot()["stage"]["slots"], nlohmann::json::array());
}

TEST_F(StageGame, AutoPlayFillsFourToSevenSlotsAndNeverTwiceWithinASecond) {
    EnterBasic(game::BeatMode::Wedding);
    GeneralVariables::isAutoPlayRandom = true;
    stage()->TurnOnPlayRandomBeat();
    std::set<int> counts;
    // Switching on with an empty stage fills at once, so the list opens with the current time.
    // Reaching 25 entries therefore takes 24 further fills.
    std::vector<double> fills{now()};
    float last = stage()->lastTimePlayRandom;
    auto record = [&] {
        const int n = FilledSlots();
        counts.insert(n);
        EXPECT_EQ(n, stage()->CountSlotFilled());
        // The eighth slot is still locked here and must be left out of the draw, which caps a fill
        // at seven.
        EXPECT_TRUE(slot(7).IsSlotEmpty());
    };
    record();
    while (fills.size() < 25) {
        Frames(1);
        // A changed stamp is how a fill is noticed. Looking after each single frame dates it to
        // within one frame.
        if (stage()->lastTimePlayRandom != last) {
            last = stage()->lastTimePlayRandom;
            fills.push_back(now());
            record();
        }
    }
    // The small tolerance absorbs rounding in the summed frame times, so a gap of exactly one
    // second passes.
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i] - fills[i - 1], 1.0 - 1e-6);
    // The set is sorted, so its first and last elements are the smallest and largest fills. The
    // size check below shows that the number of slots really varies.
    EXPECT_GE(*counts.begin(), 4);
    EXPECT_LE(*counts.rbegin(), 7);
    EXPECT_GT(counts.size(), 1u);

    // A second fill asked for at once is held back.
    stage()->PlayRandomBeats();
    // The loop above ended on the frame of a fill, so no game time has passed since. An unchanged
    // stamp means the request was refused.
    EXPECT_EQ(stage()->lastTimePlayRandom, last);

    // Unlocked, the eighth slot joins the draw.
    slot(7).UnlockSlot();
    bool eighthUsed = false;
    for (int fillsLeft = 25; fillsLeft > 0;) {
        Frames(1);
        if (stage()->lastTimePlayRandom != last) {
            last = stage()->lastTimePlayRandom;
            --fillsLeft;
            // The draw is random, so no particular fill has to use the eighth slot; one use among
            // the 25 is enough.
            eighthUsed |= !slot(7).IsSlotEmpty();
            EXPECT_LE(FilledSlots(), 8);
        }
    }
    EXPECT_TRUE(eighthUsed);
}

TEST_F(StageGame, AutoPlaySwitchedOnWhileBeatsPlayFillsAtTheNextLongestBoundary) {
    EnterBasic(game::BeatMode::Wedding);
    slot(0).ApplyBeat("w_3", false);  // cycle 4: 1.88 s
    Advance(0.5);
    GeneralVariables::isAutoPlayRandom = true;
    stage()->TurnOnPlayRandomBeat();
    // With a beat already playing, switching on does not fill at once as it does on an empty
    // stage.
    EXPECT_EQ(FilledSlots(), 1);
    // 0.5 s of the 1.88 s cycle has passed, so this moves on 1.40 s and stops 0.02 s after the
    // boundary, just under three frames of 1/144 s.
    Advance(1.88 - 0.5 + 0.02);
    EXPECT_GE(FilledSlots(), 4);
}

// A fill at a boundary of the longest cycle gives every cycle length of the new set its timer on
// that boundary, and only those: one step later the one-step singers start their clips again.
TEST_F(StageGame, AFillAtTheLongestBoundaryTimesEveryLengthOfTheNewSet) {
    EnterBasic(game::BeatMode::Wedding);
    const double T = 0.47;
    slot(0).ApplyBeat("w_3", false);  // cycle 4: the first boundary fill comes at 4T
    GeneralVariables::isAutoPlayRandom = true;
    stage()->TurnOnPlayRandomBeat();
    float last = stage()->lastTimePlayRandom;
    int mixedFills = 0;
    while (mixedFills < 4) {
        // Bounds the search in game time, so a run of unsuitable draws fails the test instead of
        // looping on.
        ASSERT_LT(now(), 120.0) << "too few fills of mixed lengths";
        Frames(1);
        if (stage()->lastTimePlayRandom == last) continue;
        last = stage()->lastTimePlayRandom;
        std::set<int> lengths;
        for (auto* s : slots())
            if (!s->IsSlotEmpty()) lengths.insert(s->cycleLoop);
        const std::set<int> timers = snapshot()["stage"]["cycles"].get<std::set<int>>();
        EXPECT_EQ(timers, lengths);
        // A set with a single length, or without one-step singers, cannot show a short cycle
        // restarting inside a longer one, so it does not count towards the four.
        if (lengths.size() < 2 || !lengths.count(1)) continue;
        ++mixedFills;
        // Stops 1.3 steps after the fill, about 0.611 s. A one-step clip restarted at 0.47 s is
        // then about 0.141 s in, under the limit of 0.161 s; one that missed its restart would
        // read about 0.611 s.
        Advance(T + 0.3 * T);
        for (auto* s : slots()) {
            if (s->IsSlotEmpty() || s->cycleLoop != 1) continue;
            EXPECT_LT(s->soundBeat->time(), 0.3 * T + 0.02) << s->id;
        }
        last = stage()->lastTimePlayRandom;
    }
}

TEST_F(StageGame, SwipeDownRemovesTheBeatOnlyFarEnoughAndSoonEnough) {
    struct Case {
        const char* name;
        // Together the rows place the distance limit between 0.5 and 0.9 units for a quick swipe,
        // and show that 0.6 s is too late even for a drop of 1.5.
        float drop;    // world units below the press
        double after;  // seconds after the press
        bool removed;
    } cases[] = {
        {"0.9 down at once", 0.9f, 0.1, true},
        {"0.5 down", 0.5f, 0.1, false},
        {"1.5 down after 0.6 s", 1.5f, 0.6, false},
    };
    EnterBasic(game::BeatMode::Gym);
    WaitForTheOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::SlotBeatController& s = slot(1);
        // The first case removes the beat and the others leave it, so it is put back only when
        // missing.
        if (s.IsSlotEmpty()) s.ApplyBeat("g_two", false);
        const engine::Vec2 at = TouchPointOf(s);
        TouchDown(at);
        // The finger rests on the slot while the time passes, so the delay counts from the press
        // and the whole drop arrives in one move.
        Advance(c.after);
        TouchMove({at.x, at.y - c.drop});
        Frames(1);
        // Checked before the finger lifts: the removal comes from the movement itself, not from
        // the release.
        EXPECT_EQ(s.IsSlotEmpty(), c.removed);
        TouchUp({at.x, at.y - c.drop});
        Frames(2);
    }
}

// Only the touch that pressed the slot swipes: another touch going down within the watch, whether
// it comes after the press lifted (a palette drag right after a tap) or alongside it, leaves the beat.
TEST_F(StageGame, TheSwipeWatchFollowsOnlyThePressingTouch) {
    struct Case {
        const char* name;
        // The first row uses finger 0 for both touches, so a watch that compared finger ids alone,
        // without noticing the lift, would take the second touch for the first.
        int pressingFinger, otherFinger;
        bool otherFirst;  // the other touch is already down, below, when the slot is pressed
        bool liftBeforeOther;
    } cases[] = {
        {"tap, then a touch below", 0, 0, false, true},
        {"a finger already down below moves on while the press holds", 1, 0, true, false},
    };
    EnterBasic(game::BeatMode::Gym);
    WaitForTheOverlay();
    // The TouchDown, TouchMove and TouchUp helpers are tied to finger 0, so touches with other ids
    // are pushed here directly.
    engine::Input& input = runtime->world().input();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::SlotBeatController& s = slot(1);
        if (s.IsSlotEmpty()) s.ApplyBeat("g_two", false);
        const engine::Vec2 at = TouchPointOf(s);
        const engine::Vec2 below{at.x, at.y - 3.0f};
        auto otherDown = [&] {
            input.PushTouchDown(c.otherFinger, ScreenOf(below));
            Frames(1);
        };
        if (c.otherFirst) otherDown();
        input.PushTouchDown(c.pressingFinger, ScreenOf(at));
        Frames(1);
        if (c.liftBeforeOther) {
            input.PushTouchUp(c.pressingFinger, ScreenOf(at));
            Frames(1);
        }
        if (!c.otherFirst) otherDown();
        // Ends 4.5 units below the slot's press point, well past the 0.9 that removes a beat when
        // the pressing finger does it.
        input.PushTouchMove(c.otherFinger, ScreenOf({below.x, below.y - 1.5f}));
        Frames(3);
        EXPECT_FALSE(s.IsSlotEmpty());
        input.PushTouchUp(c.otherFinger, ScreenOf(below));
        if (!c.liftBeforeOther) input.PushTouchUp(c.pressingFinger, ScreenOf(at));
        Frames(2);
        // A tap on a filled slot selects it for the slot menu, so the menu is hidden before the
        // next case presses the same slot.
        game::StageScreens::HideMenuOption();
    }
}

TEST_F(StageGame, AnEmptySlotLightsUpWhileABeatIsDraggedOverIt) {
    EnterBasic(game::BeatMode::Gym);
    WaitForTheOverlay();
    game::SlotBeatController& s = slot(1);
    auto tint = [&s] {
        std::vector<engine::SpriteRenderer*> renderers;
        // The true argument includes inactive children; the last renderer found is the one whose
        // colour is compared.
        s.defaultGuy->GetComponentsInChildren(renderers, true);
        EXPECT_EQ(renderers.size(), 2u);  // the inactive one too
        return renderers.back()->color;
    };
    EXPECT_EQ(tint(), game::GameConfig::COLOR_DEFAULTGUY_OFF);
    const engine::Vec2 over = TouchPointOf(s);
    const engine::Vec2 beside{over.x + 1.45f, over.y - 1.9f};  // between the slots of two rows
    // The press lands off the slot, so what follows tests a finger passing over it and not a press
    // on it.
    TouchDown(beside);
    TouchMove(over);  // no drag: stays dim
    EXPECT_EQ(tint(), game::GameConfig::COLOR_DEFAULTGUY_OFF);
    // Leaves the slot before the flag is set, so the next move enters it afresh with a drag in
    // progress.
    TouchMove(beside);
    GeneralVariables::isDraggingBeat = true;
    TouchMove(over);
    EXPECT_EQ(tint(), engine::Color::White());
    TouchMove(beside);
    EXPECT_EQ(tint(), game::GameConfig::COLOR_DEFAULTGUY_OFF);
    TouchUp(beside);
    GeneralVariables::isDraggingBeat = false;
}

TEST_F(StageGame, ALockedSlotOpensOnlyWithAGrantedRewardAndRefusesNothingElse) {
    EnterBasic(game::BeatMode::Gym);
    WaitForTheOverlay();
    FakeServices fakes = FakeServices::Install(*root());
    game::SlotBeatController& locked = slot(7);
    const engine::Vec2 at = TouchPointOf(locked);
    TouchDown(at);
    TouchUp(at);
    EXPECT_EQ(fakes.applovin->Count("RewardVideo"), 1);
    EXPECT_TRUE(locked.IsSlotLock());
    // The refused tap also leaves the selection alone, so a locked slot does not reach the slot
    // menu.
    EXPECT_EQ(GeneralVariables::slotSelected, nullptr);

    // The fake pays the reward inside the show call, so the slot is already open when the tap's
    // frames have run.
    fakes.applovin->grantReward = true;
    TouchDown(at);
    TouchUp(at);
    EXPECT_EQ(fakes.applovin->Count("RewardVideo"), 2);
    EXPECT_FALSE(locked.IsSlotLock());
    EXPECT_FALSE(locked.goAds->activeSelf());

    // Now a tap on it, filled, selects it for the slot menu.
    locked.ApplyBeat("g_one", false);
    TouchDown(at);
    TouchUp(at);
    EXPECT_EQ(GeneralVariables::slotSelected, &locked);
    EXPECT_EQ(snapshot()["vars"]["slotSelected"], 7);
    // Still two: once open, the slot takes the tap as a selection and does not ask for another
    // video.
    EXPECT_EQ(fakes.applovin->Count("RewardVideo"), 2);
}

TEST_F(StageGame, DropInterstitialWaitsForTheSecondBeatAndTheRemoteDelay) {
    EnterBasic(game::BeatMode::Gym);
    FakeServices fakes = FakeServices::Install(*root());
    fakes.Set(game::FirebaseRemoteKey::IsShowInterDragItem, true);
    fakes.Set(game::FirebaseRemoteKey::DelayShowInterDragItem, int64_t{39});
    slot(0).ApplyBeat("g_one", true);  // the first beat only starts the interval
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 0);
    EXPECT_FLOAT_EQ(game::TimeMgr::lastTimeShowInterDragItem, engine::Time::time());
    // 40 s is past the 39 s delay, so the second beat may show the ad; the 10 s that follow it are
    // too short for another.
    Advance(40);
    slot(1).ApplyBeat("g_two", true);
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 1);
    EXPECT_FLOAT_EQ(game::TimeMgr::lastTimeShowInterDragItem, engine::Time::time());
    Advance(10);
    slot(2).ApplyBeat("g_four", true);
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 1);
    // Without ads asked for (the audition's beats), the stamp still moves.
    Advance(40);
    slot(3).ApplyBeat("g_three", false);
    // At least 40 s have passed since the stamp last moved, so the delay alone would allow an ad.
    // The false argument is what holds it back.
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 1);
    EXPECT_FLOAT_EQ(game::TimeMgr::lastTimeShowInterDragItem, engine::Time::time());
}

TEST_F(StageGame, AdTimersOfferTheirPopupsInBasicGamesOnly) {
    EnterBasic(game::BeatMode::Gym);
    FakeServices fakes = FakeServices::Install(*root());
    fakes.Set(game::FirebaseRemoteKey::DelayShowAdsBreak, int64_t{5});
    fakes.Set(game::FirebaseRemoteKey::DelayShowCollapGameplay, int64_t{3});
    fakes.applovin->interstitialLoaded = true;
    fakes.applovin->mrecLoaded = true;
    // EnterBasic started the timers before the fakes were installed, so both are restarted to run
    // with the short delays set above.
    stage()->ResetFrequencyShowCollap();
    stage()->ResetFrequencyShowAdsBreak();
    // Just past the 3 s collapsible delay; the further 2.0 s reach 5.05 s, just past the 5 s ads
    // break.
    Advance(3.05);
    EXPECT_TRUE(root()->popupMgr->CheckPopupActive(game::UIName::PopupAdsMedium));
    Advance(2.0);
    EXPECT_TRUE(root()->popupMgr->CheckPopupActive(game::UIName::PopupAdsBreak));

    root()->sceneMgr->BackToHome();
    Frames(1);
    // EnterBasic would set the mode back to Basic, so the Audition game is entered by hand.
    game::GeneralVariables::gameMode = game::GameMode::Audition;
    root()->sceneMgr->LoadGameplay();
    EXPECT_FALSE(stage()->tweenShowCollapBanner.IsActive());
    EXPECT_FALSE(stage()->tweenShowAdsBreak.IsActive());
}

}  // namespace
}  // namespace stage_test
