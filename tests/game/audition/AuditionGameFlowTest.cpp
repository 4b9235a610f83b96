// A game as a whole: the revive offered once per game and its count-down, victory (also by a
// revive on the last step), endless play growing and speeding up to its caps, the failure event,
// and the level entry's beat shuffle.
#include <gtest/gtest.h>

#include <set>

#include "AuditionWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audition/PopupAuditionEndlessFailed.h"
#include "game/audition/PopupAuditionRevive.h"
#include "game/audition/PopupChooseLevelAudition.h"
#include "game/ui/SimplePool.h"

namespace audition_test {
namespace {

using game::UIName;

class AuditionGameFlow : public AuditionWorld {
  protected:
    // What the revive popup's reward does.
    void ReviveByReward() {
        screen()->Revive();
        root()->popupMgr->HidePopUp(UIName::PopupAuditionRevive);
        Frames(1);
    }
};

TEST_F(AuditionGameFlow, TheReviveIsOfferedOncePerGameAndTheSecondFailureEndsIt) {
    SetSteps({{1, 0}, {1, 0}, {1, 0}});
    EnterAudition();
    StartPlaying();
    Press("W");
    ASSERT_TRUE(Shown(UIName::PopupAuditionRevive));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ReviveByReward();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(stage()->AuditionSlots()[0]->id, "g_one") << "the revived step counts as passed";
    Advance(1.0 + 2 * stage_test::kFrame);
    ASSERT_TRUE(screen()->IsStepRunning());
    EXPECT_EQ(screen()->currentStep, 1);
    Press("W");
    EXPECT_FALSE(Shown(UIName::PopupAuditionRevive));
    EXPECT_TRUE(Shown(UIName::PopupAuditionFailed));
    EXPECT_EQ(screen()->result(), game::UIGameplayAudition::Result::Failed);
    EXPECT_EQ(Logged("PlayMiniGame", "FailedLevel"), 1);
    Restart();
    StartPlaying();
    Press("W");
    EXPECT_TRUE(Shown(UIName::PopupAuditionRevive)) << "a restart offers the revive again";
}

TEST_F(AuditionGameFlow, TheReviveCountsDownOnRealTimeWhileTheGameStandsStill) {
    SetSteps({{1, 0}, {1, 0}});
    EnterAudition();
    StartPlaying();
    Press("W");
    game::PopupAuditionRevive* popup = nullptr;
    engine::Transform* layer = root()->popupMgr->trCanvasPopupGameplay;
    for (int i = 0; i < layer->childCount(); ++i)
        if (auto* p = layer->GetChild(i)->gameObject().GetComponent<game::PopupAuditionRevive>();
            p && p->gameObject()->activeSelf())
            popup = p;
    ASSERT_NE(popup, nullptr);
    const double gameTime = now();
    struct Tick {
        double after;  // real seconds since the popup opened
        int count;
    } ticks[] = {{0.5, 5}, {1.5, 4}, {2.5, 3}, {3.5, 2}, {4.5, 1}};
    const double opened = engine::Time::realtimeAsDouble();
    for (const Tick& t : ticks) {
        Advance(opened + t.after - engine::Time::realtimeAsDouble());
        EXPECT_EQ(popup->count(), t.count) << "at " << t.after << " s";
        EXPECT_EQ(popup->txt_cooldown->text, std::to_string(t.count));
        EXPECT_NEAR(popup->imgCircleFill->fillAmount, 0.5, 0.02) << "half a sweep each half second";
        EXPECT_EQ(now(), gameTime) << "game time stands still";
        EXPECT_FALSE(Shown(UIName::PopupAuditionFailed));
    }
    Advance(0.5 + 2 * stage_test::kFrame);
    EXPECT_EQ(popup->txt_cooldown->text, "0");
    EXPECT_FALSE(Shown(UIName::PopupAuditionRevive));
    EXPECT_TRUE(Shown(UIName::PopupAuditionFailed));
    EXPECT_EQ(Logged("PlayMiniGame", "FailedLevel"), 1);
    Advance(1.0);
    EXPECT_EQ(Logged("PlayMiniGame", "FailedLevel"), 1) << "logged once";
    EXPECT_EQ(now(), gameTime) << "the failed popup keeps the game still";
}

TEST_F(AuditionGameFlow, TheLastStepWinsAlsoByARevive) {
    struct Case {
        const char* what;
        std::string presses;
        bool revive;
    } cases[] = {{"passed", "R", false}, {"revived", "W", true}};
    SetSteps({{1, 0, 1.0f, "g_two"}, {1, 0, 1.0f, "g_three"}});
    EnterAudition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartPlaying();
        Press("R");
        Advance(2.3 + 2 * stage_test::kFrame);
        ASSERT_EQ(screen()->currentStep, 1);
        Press(c.presses);
        if (c.revive) ReviveByReward();
        EXPECT_TRUE(Shown(UIName::PopupAuditionVictory));
        EXPECT_EQ(screen()->result(), game::UIGameplayAudition::Result::Victory);
        EXPECT_EQ(stage()->AuditionSlots()[1]->id, "g_three") << "the last step's beat joins the song";
        EXPECT_FALSE(screen()->IsStepRunning());
        Advance(3.0);
        EXPECT_FALSE(screen()->IsStepRunning()) << "no step after the last";
        EXPECT_EQ(screen()->txt_Step->text, "Step : 2") << "the step caption is not updated";
    }
}

// From the last level step (here 13 arrows, 0.2 s each) endless steps grow by one arrow on the
// 1st, 4th, 7th ... step, up to 14, and lose 0.035 s per arrow each step, down to 0.1 s; one miss
// is allowed. An endless failure never offers a revive and shows the 1-based step reached.
TEST_F(AuditionGameFlow, EndlessStepsGrowAndSpeedUpToTheirCaps) {
    SetSteps({{12, 0, 0.31f}, {13, 0, 0.205f}});
    EnterAudition();
    StartPlaying();
    game::UIGameplayAudition& s = *screen();
    s.currentStep = 1;
    s.LoadStep();  // the last level step
    s.currentStep = 2;
    struct Expect {
        int nodes;
        double timePerNode;
    } steps[] = {{14, 0.17}, {14, 0.135}, {14, 0.1}, {14, 0.1}, {14, 0.1}};
    for (const Expect& e : steps) {
        SCOPED_TRACE(s.currentStep);
        s.LoadStep();
        EXPECT_EQ(s.totalNodeCurrentStep, e.nodes);
        EXPECT_EQ(s.totalNodeWrongCurrentStep, 1);
        EXPECT_NEAR(s.StepDuration() / e.nodes, e.timePerNode, 1e-5);
        ++s.currentStep;
    }
    // The growth counter keeps its value across games; a fresh one grows on the 1st, 4th, 7th step.
    s.cntStepIncreaseNode = 0;
    s.totalNodeLastStep = 5;
    s.timePerNodeLastStep = 1.0f;
    const int growth[] = {6, 6, 6, 7, 7, 7, 8};
    for (int n : growth) {
        s.LoadStep();
        EXPECT_EQ(s.totalNodeCurrentStep, n);
    }
    const int failedAt = s.currentStep;
    Press("WW");
    EXPECT_FALSE(Shown(UIName::PopupAuditionRevive));
    EXPECT_TRUE(Shown(UIName::PopupAuditionEndlessFailed));
    EXPECT_EQ(screen()->result(), game::UIGameplayAudition::Result::EndlessFailed);
    EXPECT_EQ(snapshot()["audition"]["endless"], true);
    EXPECT_EQ(root()->uiMgr->popupAuditionEndlessFailed->txt_currentStep->text,
              "Max Step : " + std::to_string(failedAt + 1));
    EXPECT_EQ(Logged("PlayMiniGame", "FailedLevel"), 0);
}

// Each entry into a level with the shuffle on writes a fresh random order of the theme's playable
// beats over its steps, independent of the last one.
TEST_F(AuditionGameFlow, TheShuffleWritesIndependentOrdersOfTheThemesBeats) {
    const std::vector<std::string> beats = {"b1", "b2", "b3", "b4", "b5"};
    game::DataMiniGameAudition level;
    level.dataLevel.resize(3);
    std::set<std::vector<std::string>> orders;
    for (int entry = 0; entry < 40; ++entry) {
        game::PopupChooseLevelAudition::ShuffleStepBeats(level, beats);
        std::vector<std::string> order;
        for (const auto& step : level.dataLevel) order.push_back(step.idBeat);
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 3u) << "no beat twice";
        for (const auto& id : order) EXPECT_NE(std::find(beats.begin(), beats.end(), id), beats.end());
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 10u) << "60 orders are possible; each entry draws anew";
    // A theme with fewer beats than steps keeps the beats of the remaining steps.
    level.dataLevel[2].idBeat = "kept";
    game::PopupChooseLevelAudition::ShuffleStepBeats(level, {"x", "y"});
    EXPECT_EQ(level.dataLevel[2].idBeat, "kept");
}

// Going back to a Basic game after an Audition game gives a clean Basic stage; the audition slots
// are kept, silent, for the next audition.
TEST_F(AuditionGameFlow, BasicAfterAuditionIsACleanBasicStage) {
    SetSteps({{1, 0}, {1, 0}, {1, 0}});
    EnterAudition();
    StartPlaying();
    Press("R");
    ASSERT_FALSE(stage()->AuditionSlots()[0]->IsSlotEmpty());
    root()->sceneMgr->BackToHome();
    Frames(2);
    EnterBasic(game::BeatMode::Gym);
    EXPECT_TRUE(stage()->trContainBeatsBasicMode->gameObject().activeSelf());
    EXPECT_FALSE(stage()->trContainBeatAudition->gameObject().activeSelf());
    for (game::SlotBeatController* slot : slots()) EXPECT_TRUE(slot->IsSlotEmpty());
    for (game::SlotBeatController* slot : stage()->AuditionSlots()) EXPECT_TRUE(slot->IsSlotEmpty());
    EXPECT_FALSE(stage()->IsLoopRunning());
    EXPECT_EQ(stage()->AuditionSlots().size(), 3u);
}

}  // namespace
}  // namespace audition_test
