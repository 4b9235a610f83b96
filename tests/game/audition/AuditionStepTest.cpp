// The rules of one step: the allowance, the timer, the combo grades at their boundaries, presses
// between steps, and presses judged at their input event's time rather than at the frame.
#include <gtest/gtest.h>

#include "AuditionWorld.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace audition_test {
namespace {

using game::ComboType;
using game::UIName;

class AuditionStep : public AuditionWorld {};

TEST_F(AuditionStep, TheAllowanceAndTheTimerDecideTheStep) {
    enum Outcome { Passed, Failed, Running };
    struct Case {
        const char* what;
        int nodes, allowed;
        std::string presses;
        bool waitForTimer;
        Outcome outcome;
    } cases[] = {
        {"no allowance: one wrong press fails at once", 3, 0, "W", false, Failed},
        {"no allowance, all right", 3, 0, "RRR", false, Passed},
        {"allowance 2: two wrong presses go on", 5, 2, "WW", false, Running},
        {"allowance 2: the third wrong press fails", 5, 2, "WWW", false, Failed},
        {"allowance 2: two never pressed, timer ends", 5, 2, "RRR", true, Passed},
        {"allowance 2: three never pressed, timer ends", 5, 2, "RR", true, Failed},
        {"allowance 2: a wrong and a missing one, timer ends", 5, 2, "RWRR", true, Passed},
    };
    SetSteps({{3, 0}, {3, 0}});
    EnterAudition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSteps({{c.nodes, c.allowed}, {3, 0}});
        Restart();
        StartPlaying();
        Press(c.presses);
        if (c.waitForTimer) Advance(c.nodes * 1.0 + 0.05);
        EXPECT_EQ(screen()->currentStep, c.outcome == Passed ? 1 : 0);
        EXPECT_EQ(Shown(UIName::PopupAuditionRevive), c.outcome == Failed);
        EXPECT_EQ(screen()->IsStepRunning(), c.outcome == Running);
        if (c.outcome == Passed && c.waitForTimer) {
            EXPECT_EQ(screen()->ShownCombo(), ComboType::Great);
            EXPECT_EQ(stage()->AuditionSlots()[0]->id, "g_one") << "slot 0 sings step 0's beat";
        }
    }
}

// A clean step is graded by its average time per arrow at the moment of its last press; the
// boundaries belong to the better grade.
TEST_F(AuditionStep, CleanStepsAreGradedAtTheBoundaries) {
    struct Case {
        double average;
        ComboType combo;
    } cases[] = {{0.5, ComboType::Perfect},
                 {0.6, ComboType::Perfect},
                 {0.8, ComboType::Amazing},
                 {1.0, ComboType::Amazing},
                 {1.2, ComboType::Cool}};
    SetSteps({{2, 0, 3.0f}, {2, 0, 3.0f}});
    EnterAudition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.average);
        Restart();
        StartPlaying();
        game::UIGameplayAudition& s = *screen();
        const double start = s.StepStart();
        s.OnClickArrow(NextArrow(), start + 0.1);
        s.OnClickArrow(NextArrow(), start + c.average * 2);
        EXPECT_EQ(s.currentStep, 1);
        EXPECT_EQ(s.ShownCombo(), c.combo);
    }
}

TEST_F(AuditionStep, PressesBetweenStepsOrUnderAFreezingPopupJudgeNothing) {
    SetSteps({{3, 2}, {3, 2}, {3, 2}});
    EnterAudition();
    StartPlaying();
    Press("R");
    Advance(3.05);  // the timer passes the step with two arrows never pressed
    ASSERT_EQ(screen()->currentStep, 1);
    ASSERT_FALSE(screen()->IsStepRunning());
    Press("RR");  // the old step's arrows, in the 2.3 s before the next step
    EXPECT_EQ(screen()->currentStep, 1) << "a step passes once";
    EXPECT_EQ(screen()->cntClickPad, 1);
    Advance(2.3);
    ASSERT_TRUE(screen()->IsStepRunning());
    root()->popupMgr->ShowPopup(UIName::PopupSetting, game::CanvasType::CanvasPopupGameplay);
    Frames(1);
    Press("RRR");
    EXPECT_EQ(screen()->cntClickPad, 0) << "the game stands still under the settings";
}

// Two arrow keys in one frame are one press, taken in the order Right, Left, Up, Down.
TEST_F(AuditionStep, TwoArrowKeysInOneFrameAreOnePress) {
    SetSteps({{5, 5}});
    EnterAudition();
    StartPlaying();
    engine::Input& in = runtime->world().input();
    in.PushKeyDown(engine::Key::Up);
    in.PushKeyDown(engine::Key::Left);
    Frames(1);
    in.PushKeyUp(engine::Key::Up);
    in.PushKeyUp(engine::Key::Left);
    EXPECT_EQ(screen()->cntClickPad, 1);
    EXPECT_EQ(screen()->cntClickRight, screen()->dataArrowStep[0] == game::DirectionType::Left ? 1 : 0);
}

// At 30 frames a second a press is read up to 1/30 s after it was made. Judged at its event time,
// a press made just before 0.6 s into a one-arrow step is "perfect" though the frame that reads it
// is past 0.6 s (judged at the frame: "amazing"); one made just before the deadline counts though
// its frame is past the deadline; one made just after the deadline fails the step although it is
// read before the timer ends it (judged at the frame it would have passed).
TEST_F(AuditionStep, PressesAreJudgedAtTheirEventTimeNotTheirFrame) {
    constexpr double kFrame30 = 1.0 / 30;
    struct Case {
        const char* what;
        double boundary;  // seconds into the step
        bool before;      // the press comes between the last frame before the boundary and the boundary
        bool passed;
        ComboType combo;
    } cases[] = {
        {"just before 0.6 s", 0.6, true, true, ComboType::Perfect},
        {"just before the deadline", 1.0, true, true, ComboType::Amazing},
        {"just after the deadline", 1.0, false, false, ComboType::Great},
    };
    backend = std::make_unique<engine::HeadlessBackend>(*runtime, kFrame30);
    SetSteps({{1, 0, 1.0f}, {1, 0, 1.0f}});
    EnterAudition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartPlaying();
        const double boundary = screen()->StepStart() + c.boundary;
        // The last frame before the boundary, and the first at or past it, which reads the press.
        while (now() + kFrame30 < boundary) Frames(1);
        const double before = now(), readAt = now() + kFrame30;
        const double pressTime = c.before ? (before + boundary) / 2 : (boundary + readAt) / 2;
        ASSERT_TRUE(screen()->IsStepRunning());
        PressRight(readAt - pressTime);
        ASSERT_NEAR(now(), readAt, 1e-9);
        ASSERT_GE(readAt, boundary) << "judged at the frame, the press would fall past the boundary";
        EXPECT_LE(readAt - pressTime, kFrame30);
        if (c.passed) {
            EXPECT_EQ(screen()->currentStep, 1);
            EXPECT_EQ(screen()->ShownCombo(), c.combo);
        } else {
            EXPECT_EQ(screen()->currentStep, 0);
            EXPECT_EQ(screen()->cntClickRight, 0);
            EXPECT_TRUE(Shown(UIName::PopupAuditionRevive));
        }
    }
}

}  // namespace
}  // namespace audition_test
