// Eight singers recorded headless: every clip must begin on the loop grid. Each test clip is
// silent but for one click kClickSample into it, so in the mix every click marks where a clip
// began (a start placed late by a frame still carries its click, kClickSample is past the latest
// placement). BEATSTAGE_GRID_SECONDS makes the run longer (the figure in the report: 300).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "StageWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecordSink.h"
#include "game/audition/UIGameplayAudition.h"
#include "game/data/GameDataMgr.h"
#include "game/snake/SnakeWorld.h"
#include "game/ui/AudioMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/UIMgr.h"

namespace stage_test {
namespace {

// Keeps the left channel of the mix.
class LeftChannel : public engine::AudioRecordSink {
  public:
    explicit LeftChannel(std::vector<float>& out) : out_(out) {}
    void Write(const float* interleaved, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) out_.push_back(interleaved[2 * i]);
    }
    void Finish() override {}

  private:
    std::vector<float>& out_;
};

double RunSeconds() {
    const char* text = std::getenv("BEATSTAGE_GRID_SECONDS");
    return text ? std::atof(text) : 40.0;
}

class GridRecording : public StageWorld {
  protected:
    // Every click of the mix lies a whole number of loop steps from the first, within
    // `worstAllowed` samples, with no step missing; starts that share a boundary share a sample.
    void ExpectClicksOnTheGrid(const std::vector<float>& mix, double worstAllowed);
};

TEST_F(GridRecording, EverySingerStartsOnTheLoopGrid) {
    EnterBasic(game::BeatMode::Wedding);
    std::vector<float> mix;
    ASSERT_TRUE(runtime->audio()->StartRecording(std::make_unique<LeftChannel>(mix)));
    slot(7).UnlockSlot();
    // Beats join one by one at odd moments of the cycle, so most of them start mid-cycle and new
    // cycle lengths get their timers at late firings.
    for (int i = 0; i < 8; ++i) {
        slot(i).ApplyBeat("w_" + std::to_string(i + 1), false);
        Advance(0.31 + 0.07 * i);
    }
    Advance(RunSeconds());
    runtime->audio()->StopRecording();
    ExpectClicksOnTheGrid(mix, 1.0);
}

// The audition stage: each passed step adds its singer from the frame of the press that passed it,
// at odd moments of the cycle; every one of them starts on the sample grid of the loop clock.
TEST_F(GridRecording, EverySingerAPassedStepAddsStartsOnTheLoopGrid) {
    std::vector<game::DataLevelAudition>& steps = root()->gameDataMgr->dataAuditionMode.at(0).dataLevel;
    steps.clear();
    for (int i = 0; i < 8; ++i) steps.push_back({"w_" + std::to_string(i + 1), 2.0f, 1, 0});
    game::PrefsMgr::SetIsShowTutorialAudition(true);
    game::GeneralVariables::gameMode = game::GameMode::Audition;
    game::GeneralVariables::beatModeSelected = game::BeatMode::Wedding;
    root()->sceneMgr->LoadGameplay();
    Frames(1);
    game::UIGameplayAudition& screen = *root()->uiMgr->uiGameplayAudition;
    // The arrows' own sounds off: the mix holds the singers alone.
    root()->audioMgr->SetSoundOn(false);
    std::vector<float> mix;
    ASSERT_TRUE(runtime->audio()->StartRecording(std::make_unique<LeftChannel>(mix)));
    screen.OnClickTapToStart();
    Advance(2.35);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(screen.IsStepRunning()) << "step " << i;
        Advance(0.13 + 0.07 * i);  // the press comes at an odd moment of the cycle
        const game::DirectionType arrow = screen.dataArrowStep.at(0);
        const engine::Key key = arrow == game::DirectionType::Up     ? engine::Key::Up
                                : arrow == game::DirectionType::Down ? engine::Key::Down
                                : arrow == game::DirectionType::Left ? engine::Key::Left
                                                                     : engine::Key::Right;
        runtime->world().input().PushKeyDown(key);
        Frames(1);
        runtime->world().input().PushKeyUp(key);
        ASSERT_EQ(screen.currentStep, i + 1);
        if (i < 7) Advance(2.3 + 2 * kFrame);
    }
    EXPECT_EQ(stage()->CountSlotFilled(), 8);
    Advance(RunSeconds());
    runtime->audio()->StopRecording();
    ExpectClicksOnTheGrid(mix, 0.0);
}

void GridRecording::ExpectClicksOnTheGrid(const std::vector<float>& mix, double worstAllowed) {
    std::vector<size_t> clicks;
    for (size_t i = 0; i < mix.size(); ++i)
        if (std::fabs(mix[i]) > 1e-4f && (clicks.empty() || i > clicks.back() + 8)) clicks.push_back(i);
    ASSERT_GT(clicks.size(), 10u);
    const double step = 0.47 * kRate;  // 22560 samples
    const double origin = static_cast<double>(clicks.front());
    double worst = 0;
    long lastStep = -1;
    int missing = 0;
    for (size_t c : clicks) {
        const double steps = (static_cast<double>(c) - origin) / step;
        const long k = std::lround(steps);
        worst = std::max(worst, std::fabs(static_cast<double>(c) - origin - k * step));
        if (lastStep >= 0) missing += static_cast<int>(k - lastStep - 1);
        lastStep = k;
    }
    RecordProperty("worstSamples", std::to_string(worst));
    std::printf("grid: %zu clicks over %.0f s, worst distance from the grid %.2f samples\n", clicks.size(),
                static_cast<double>(mix.size()) / kRate, worst);
    EXPECT_LE(worst, worstAllowed);
    EXPECT_EQ(missing, 0);  // some singer starts a clip at every step (w_1 has cycle 1)
    // Starts that share a boundary land on the same sample: every click is a whole number of them.
    for (size_t c : clicks) {
        const float starts = std::fabs(mix[c]) / kClickLevel;
        EXPECT_NEAR(starts, std::round(starts), 0.01) << "at sample " << c;
        EXPECT_LT(std::fabs(mix[c + 1]), 1e-4f) << "at sample " << c;
    }
}

// The singers of a growing snake: each body part starts singing at the move that grew it, at a
// moment of the move ticker that has nothing to do with the loop grid, so its clip starts in the
// middle. With comb clips (a click every twentieth of a loop step) a start in step puts every click
// of the part on the comb of the grid; a start off by s samples puts them s samples off it.
class SnakeGridRecording : public snake_test::SnakeWorld {
  public:
    static constexpr int kTooth = 1128;  // 22560 / 20
    SnakeGridRecording() { clickEvery = kTooth; }
};

TEST_F(SnakeGridRecording, EveryBodyPartSingsOnTheLoopGrid) {
    using Dir = game::DirectionType;
    EnterSnake(kOpen, game::BeatMode::Wedding);
    root()->popupMgr->HidePopUp(game::UIName::PopupAdsMedium);
    std::vector<float> mix;
    ASSERT_TRUE(runtime->audio()->StartRecording(std::make_unique<LeftChannel>(mix)));
    board().StartGame();
    // A serpentine up column 2, down column 3, up column 4, clear of the walls and of itself; a food
    // ahead of the head every fifth move.
    int lastMove = 0;
    while (board().movesMade < 28) {
        Frames(1);
        ASSERT_FALSE(board().isOver);
        if (board().movesMade == lastMove) continue;
        lastMove = board().movesMade;
        const engine::CellPos h = HeadIndex();
        const bool up = h.x % 2 == 0;
        Dir next = up ? Dir::Up : Dir::Down;
        if ((up && h.y == 10) || (!up && h.y == 1)) next = Dir::Right;
        if (head().currrentDir == Dir::Right) next = h.y >= 10 ? Dir::Down : Dir::Up;
        board().SetNextDirMove(next);
        if (lastMove % 5 == 3) {
            const engine::CellPos d = game::SnakeHeadController::GetOffsetPosAround(next);
            const engine::CellPos ahead{h.x + d.x, h.y + d.y};
            if (board().matrixMap[ahead.x][ahead.y] == "1") PutFoodAt(ahead);
        }
    }
    board().tweenSnakeMove.Kill();
    Advance(4.0);
    runtime->audio()->StopRecording();
    ASSERT_GE(head().snakeBodyParts.size(), 5u);
    EXPECT_GE(snapshot()["snake"]["singing"].size(), 5u);

    std::vector<size_t> clicks;
    for (size_t i = 0; i < mix.size(); ++i)
        if (std::fabs(mix[i]) > 1e-4f && (clicks.empty() || i > clicks.back() + 8)) clicks.push_back(i);
    ASSERT_GT(clicks.size(), 100u);
    const long origin = static_cast<long>(clicks.front());
    long worst = 0;
    for (size_t c : clicks) {
        const long offGrid = (static_cast<long>(c) - origin) % kTooth;
        worst = std::max(worst, std::min(offGrid, kTooth - offGrid));
    }
    RecordProperty("worstSamples", std::to_string(worst));
    std::printf("snake grid: %zu clicks, %zu singing parts, worst distance from the grid %ld samples\n",
                clicks.size(), head().snakeBodyParts.size(), worst);
    EXPECT_EQ(worst, 0);
}

}  // namespace
}  // namespace stage_test
