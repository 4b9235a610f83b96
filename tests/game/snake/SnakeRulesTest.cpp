// The snake's board rules and movement on the test maps: the start cell, the speed steps, scoring,
// steering, losing, growth, the beats of the foods, the filled board, and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SnakeWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/data/PrefsMgr.h"
#include "game/snake/PopupSnakeGameFailed.h"
#include "game/ui/PopupMgr.h"

namespace snake_test {
namespace {

using game::DirectionType;
using Dir = game::DirectionType;

// Adds a way to reach the game-over popup, through which the tests read its captions and restart
// the game. Most tests step the board with Tick() and EatAhead(), which need no clock; the speed
// and key tests run frames instead. A test that plays several rounds raises onRestart or clicks
// the popup's restart between them.
class SnakeRules : public SnakeWorld {
  protected:
    // Finds the popup's template, then the pool's last active instance of it. The result is null
    // when the template is not loaded, the pool gives no instance, or the instance is not active
    // in the hierarchy, so callers must check it before reading captions.
    game::PopupSnakeGameFailed* GameOverPopup() const {
        const engine::GameObject* prefab =
            root()->popupMgr->LoadedTemplate(game::UIName::PopupSnakeGameFailed);
        engine::GameObject* shown = prefab ? VondelFramework::SimplePool::GetLastActiveobj(prefab) : nullptr;
        return shown && shown->activeInHierarchy() ? shown->GetComponent<game::PopupSnakeGameFailed>()
                                                   : nullptr;
    }
};

TEST_F(SnakeRules, TheHeadStartsOnPointStartFacingUpWithTheCameraOverIt) {
    EnterSnake(kOpen);
    game::SnakeGameMgr& b = board();
    EXPECT_EQ(b.minBoundMap, (engine::CellPos{1, 1}));
    EXPECT_EQ(b.sizeMap, (engine::CellPos{8, 12}));
    EXPECT_EQ(HeadIndex(), (engine::CellPos{2, 1}));  // pointStart (3, 2) less the bounds' corner
    EXPECT_EQ(b.currentIndexHead, (engine::CellPos{2, 1}));
    EXPECT_EQ(head().currrentDir, Dir::Up);
    EXPECT_EQ(b.nextDirMove, Dir::Up);
    const engine::Vec3 camera = root()->mainCamera->transform().position();
    EXPECT_FLOAT_EQ(camera.x, 3);
    EXPECT_FLOAT_EQ(camera.y, 2);
    EXPECT_FLOAT_EQ(camera.z, -10);
    // Cell codes: the head's cell and the rock are blocked, other ground is free, the food holds a beat.
    EXPECT_EQ(b.TileValue(3, 2), "0");
    // TileValue takes map cells, not grid indices: the rock at (6, 9) is index (5, 8), and (1, 1)
    // is the grid's corner, index (0, 0).
    EXPECT_EQ(b.TileValue(6, 9), "0");
    EXPECT_EQ(b.TileValue(1, 1), "1");
    EXPECT_EQ(b.TileValue(0, 0), "0");  // outside the grid
    ASSERT_TRUE(b.FoodCell());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // code begins with the prefix.
    EXPECT_EQ(b.TileValue(b.FoodCell()->x, b.FoodCell()->y).rfind("w_", 0), 0u);
    EXPECT_FALSE(b.isRunning);
}

// Lets the move ticker run on the clock and records the time and speed at each move. A right turn
// after every move keeps the head on the four cells (2, 2), (3, 2), (3, 1) and (2, 1), so 41 moves
// meet neither rock nor edge.
TEST_F(SnakeRules, TheSpeedRisesByItsStepAfterEveryTwentyMoves) {
    EnterSnake(kOpen);
    PutFoodAt({7, 11});  // far from the little square the head runs round
    root()->popupMgr->HidePopUp(game::UIName::PopupAdsMedium);
    board().StartGame();
    const double start = now();
    std::vector<double> moveTimes;
    std::vector<float> speedAfter;
    auto turn = [](Dir d) {
        switch (d) {
            case Dir::Up:
                return Dir::Right;
            case Dir::Right:
                return Dir::Down;
            case Dir::Down:
                return Dir::Left;
            case Dir::Left:
                return Dir::Up;
        }
        return Dir::Up;
    };
    // The 30 s limit ends the loop if the board stops moving, and the size check below then fails.
    // The expected run is 20 moves at 1/4 s, 20 at 1/4.5 s and one at 1/5 s, about 9.6 s.
    while (board().movesMade < 41 && now() - start < 30) {
        const int before = board().movesMade;
        Frames(1);
        ASSERT_FALSE(board().isOver) << "after " << board().movesMade << " moves";
        if (board().movesMade != before) {
            moveTimes.push_back(now());
            speedAfter.push_back(board().speed);
            board().SetNextDirMove(turn(head().currrentDir));
        }
    }
    ASSERT_EQ(moveTimes.size(), 41u);
    struct Case {
        int move;  // 1-based
        float speed;
    };
    // The step comes with the twentieth move itself: speed is still 4.0 after move 19 and already
    // 4.5 after move 20.
    for (Case c : {Case{1, 4.0f}, {19, 4.0f}, {20, 4.5f}, {21, 4.5f}, {39, 4.5f}, {40, 5.0f}, {41, 5.0f}})
        EXPECT_FLOAT_EQ(speedAfter[c.move - 1], c.speed) << "after move " << c.move;
    // Moves come one period apart, to within a frame: 1/4 s, then 1/4.5 s, then 1/5 s.
    EXPECT_NEAR(moveTimes[0] - start, 0.25, stage_test::kFrame);
    // Moves 1 and 20 are 19 gaps apart, all at speed 4. The speed set by move 20 governs the next
    // 20 gaps, and the one set by move 40 governs the last.
    EXPECT_NEAR(moveTimes[19] - moveTimes[0], 19 * 0.25, stage_test::kFrame);
    EXPECT_NEAR(moveTimes[39] - moveTimes[19], 20 / 4.5, 2 * stage_test::kFrame);
    EXPECT_NEAR(moveTimes[40] - moveTimes[39], 0.2, 2 * stage_test::kFrame);
}

// The size counts the head and is taken before the new part joins: 1 * 10 = 10, then 2 * 10 makes
// 30, then 3 * 10 makes 60. The newest part lands on (2, 1) each time, because the tail before it
// stood there and has just moved up.
TEST_F(SnakeRules, EachFoodScoresTenTimesTheSnakesSizeAndGrowsOnTheCellTheTailLeft) {
    EnterSnake(kOpen);
    struct Case {
        int score;
        std::vector<engine::CellPos> body;
    };
    const Case cases[] = {{10, {{2, 1}}}, {30, {{2, 2}, {2, 1}}}, {60, {{2, 3}, {2, 2}, {2, 1}}}};
    for (const Case& c : cases) {
        EatAhead(Dir::Up);
        EXPECT_EQ(board().scoreLevel, c.score);
        EXPECT_EQ(BodyIndices(), c.body) << "score " << c.score;
        for (const auto* part : head().snakeBodyParts) EXPECT_EQ(part->currrentDir, Dir::Up);
        for (engine::CellPos cell : c.body)
            EXPECT_EQ(board().matrixMap[cell.x][cell.y], "0") << "a body cell is taken";
    }
}

TEST_F(SnakeRules, AHeadAloneGrowsItsFirstPartBehindItFacingItsWay) {
    // Down is left out: the head starts facing up and would ignore it as a reversal.
    for (Dir dir : {Dir::Right, Dir::Left, Dir::Up}) {
        EnterSnake(kOpen);
        EatAhead(dir);
        ASSERT_EQ(head().snakeBodyParts.size(), 1u);
        EXPECT_EQ(BodyIndices()[0], (engine::CellPos{2, 1}));
        EXPECT_EQ(head().snakeBodyParts[0]->currrentDir, dir);
        EXPECT_EQ(board().scoreLevel, 10);
        // The next pass needs a lone head on (2, 1) and a score of zero again.
        root()->gameEvents->onRestart.Raise();
    }
}

TEST_F(SnakeRules, EveryPartTakesThePlaceAndDirectionOfTheOneAhead) {
    EnterSnake(kOpen);
    EatAhead(Dir::Up);
    EatAhead(Dir::Up);  // head (2, 3), parts (2, 2) and (2, 1), all facing up
    Tick(Dir::Left);
    EXPECT_EQ(HeadIndex(), (engine::CellPos{1, 3}));
    EXPECT_EQ(head().currrentDir, Dir::Left);
    EXPECT_EQ(BodyIndices(), (std::vector<engine::CellPos>{{2, 3}, {2, 2}}));
    // The first part takes the direction the head had before this turn, so it still faces up
    // although the head now faces left.
    EXPECT_EQ(head().snakeBodyParts[0]->currrentDir, Dir::Up);
    EXPECT_EQ(head().snakeBodyParts[1]->currrentDir, Dir::Up);
    EXPECT_EQ(board().matrixMap[2][1], "1") << "the cell the tail left is free again";
}

TEST_F(SnakeRules, ATurnThatWouldReverseTheHeadIsIgnored) {
    struct Case {
        Dir heading;
        std::vector<Dir> requests;  // before the next tick
        Dir next;
    };
    const Case cases[] = {
        {Dir::Up, {Dir::Down}, Dir::Up},
        {Dir::Up, {Dir::Left, Dir::Down}, Dir::Left},  // judged against the head, not the pending turn
        {Dir::Up, {Dir::Right}, Dir::Right},
        {Dir::Left, {Dir::Right}, Dir::Left},
        {Dir::Left, {Dir::Up, Dir::Down}, Dir::Down},
    };
    // The requests follow one another with no move between them. With the head facing left, Up is
    // accepted and then Down replaces it, because Down reverses only the pending turn and not the
    // head.
    for (const Case& c : cases) {
        EnterSnake(kOpen);
        Tick(Dir::Up);
        // Each round starts facing up, so only the cases that need another heading take this
        // second move.
        if (c.heading != Dir::Up) Tick(c.heading);
        for (Dir d : c.requests) board().SetNextDirMove(d);
        EXPECT_EQ(board().nextDirMove, c.next);
        root()->gameEvents->onRestart.Raise();
    }
}

TEST_F(SnakeRules, AMoveIntoABlockedCellLosesBeforeAnythingMoves) {
    struct Case {
        const char* what;
        std::vector<Dir> path;  // the last move is the losing one
    };
    // The head starts at index (2, 1). Two moves left reach column 0 and the third leaves the
    // grid. Three moves right and six up reach (5, 7), and the seventh up runs into the rock at
    // index (5, 8), which is map cell (6, 9).
    const Case cases[] = {
        {"off the grid", {Dir::Left, Dir::Left, Dir::Left}},
        {"into the rock",
         {Dir::Right, Dir::Right, Dir::Right, Dir::Up, Dir::Up, Dir::Up, Dir::Up, Dir::Up, Dir::Up, Dir::Up}},
    };
    for (const Case& c : cases) {
        EnterSnake(kOpen);
        // This corner lies on neither path, so the snake does not grow on the way.
        PutFoodAt({0, 11});
        for (size_t k = 0; k + 1 < c.path.size(); ++k) Tick(c.path[k]);
        ASSERT_FALSE(board().isOver) << c.what;
        const engine::CellPos before = HeadIndex();
        Tick(c.path.back());
        EXPECT_TRUE(board().isOver) << c.what;
        EXPECT_EQ(HeadIndex(), before) << c.what;
        EXPECT_NE(GameOverPopup(), nullptr) << c.what;
        EXPECT_EQ(engine::Time::timeScale(), 0) << c.what;
        root()->gameEvents->onRestart.Raise();
        // A popup still showing from this case would satisfy the next case's check.
        root()->popupMgr->HidePopUp(game::UIName::PopupSnakeGameFailed);
    }
}

TEST_F(SnakeRules, AHeadNextToItsTailCannotStepOntoIt) {
    EnterSnake(kOpen);
    for (int i = 0; i < 3; ++i) EatAhead(Dir::Up);  // head (2, 4), parts down to (2, 1)
    Tick(Dir::Right);
    Tick(Dir::Down);  // head (3, 3), tail (2, 3) beside it
    ASSERT_FALSE(board().isOver);
    ASSERT_EQ(BodyIndices().back(), (engine::CellPos{2, 3}));
    // The tail would leave (2, 3) on this same move, yet the step loses, because the cell is
    // tested while the tail still holds it. Four cells are the shortest snake that can meet its
    // tail like this.
    Tick(Dir::Left);
    EXPECT_TRUE(board().isOver);
    EXPECT_FALSE(board().isWon);
    EXPECT_EQ(HeadIndex(), (engine::CellPos{3, 3}));
}

TEST_F(SnakeRules, EachBeatOfTheThemeFeedsOneFoodThenFoodsCarryNone) {
    EnterSnake(kOpen, game::BeatMode::Baby);
    std::vector<std::string> given;
    for (int i = 0; i < 5; ++i) {
        // Read before eating, since the next food brings a new beat. EatAhead moves the food but
        // keeps this one.
        given.push_back(board().idBeatOfFood);
        EatAhead(i % 2 ? Dir::Up : Dir::Right);
    }
    // A set ignores the order in which the beats come, while a repeated beat would leave it with
    // fewer than three members.
    const std::set<std::string> firstThree(given.begin(), given.begin() + 3);
    EXPECT_EQ(firstThree, (std::set<std::string>{"b_1", "b_2", "b_3"}));
    EXPECT_EQ(given[3], "999");
    EXPECT_EQ(given[4], "999");
    // The parts grown from beat foods sing; those from "999" foods stay silent.
    const auto& parts = head().snakeBodyParts;
    // New parts join at the tail end of the list, so part k grew from food k and can be compared
    // with given[k].
    for (size_t k = 0; k < parts.size(); ++k) {
        const game::SlotBeatController* slot = parts[k]->Slot();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->isEmpty, k >= 3) << "part " << k;
        if (k < 3) {
            EXPECT_EQ(slot->id, given[k]);
        }
    }
}

TEST_F(SnakeRules, TheBestScoreOfAMapOnlyGrows) {
    game::PrefsMgr::SetBestScoreLevelSnake(kOpen, 30);
    EnterSnake(kOpen);
    struct Case {
        int foods;
        const char* best;
        const char* score;
        int stored;
    };
    // Three foods score 10 + 20 + 30 = 60 and beat the stored 30. The second round scores only 10,
    // so both the popup and the store keep 60.
    for (Case c : {Case{3, "BEST: 60", "SCORE: 60", 60}, {1, "BEST: 60", "SCORE: 10", 60}}) {
        for (int i = 0; i < c.foods; ++i) EatAhead(Dir::Right);
        Tick(Dir::Down);
        Tick(Dir::Down);  // off the bottom row
        game::PopupSnakeGameFailed* popup = GameOverPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->txt_bestScore->text, c.best);
        EXPECT_EQ(popup->txt_score->text, c.score);
        EXPECT_EQ(popup->txt_title->text, game::PopupSnakeGameFailed::kLostTitle);
        EXPECT_EQ(game::PrefsMgr::GetBestScoreLevelSnake(kOpen), c.stored);
        // Starts the second round from the popup itself, without entering the map again, so the
        // new best has to survive a restart.
        popup->OnClickRestart();
        Frames(1);
    }
    EXPECT_EQ(game::PrefsMgr::GetBestScoreLevelSnake(kTiny), 0) << "each map keeps its own best";
}

TEST_F(SnakeRules, ASnakeThatCoversTheWholeBoardWinsWithItsOwnCaption) {
    EnterSnake(kTiny);
    // Round the 2 x 2 board clockwise; every food lies on the cell ahead sooner or later.
    const Dir round[] = {Dir::Up, Dir::Right, Dir::Down, Dir::Left};
    // Along this loop the free cells always lie straight ahead of the head, so it never meets its
    // body. The three foods need at most 3 + 2 + 1 = 6 moves, and the limit of 16 only stops a
    // game that fails to end.
    for (int k = 0; k < 16 && !board().isOver; ++k) Tick(round[k % 4]);
    ASSERT_TRUE(board().isOver);
    EXPECT_TRUE(board().isWon);
    // Three parts and the head fill the four cells, which leaves no cell for another food.
    EXPECT_EQ(head().snakeBodyParts.size(), 3u);
    EXPECT_EQ(board().scoreLevel, 60);
    EXPECT_FALSE(board().FoodCell());
    game::PopupSnakeGameFailed* popup = GameOverPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt_title->text, game::PopupSnakeGameFailed::kWonTitle);
    EXPECT_EQ(popup->txt_score->text, "SCORE: 60");
    EXPECT_EQ(snapshot()["snake"]["won"], true);
}

TEST_F(SnakeRules, ArrowKeysInOneFrameSteerByTheFirstOfDownUpLeftRight) {
    struct Case {
        std::vector<engine::Key> keys;
        Dir next;  // the head faces up
    };
    const Case cases[] = {
        {{engine::Key::Right, engine::Key::Left}, Dir::Left},
        {{engine::Key::Right, engine::Key::Up}, Dir::Up},
        {{engine::Key::Left, engine::Key::Down}, Dir::Up},  // down comes first and is a reversal
        {{engine::Key::Right}, Dir::Right},
    };
    EnterSnake(kOpen);
    // The game is entered but not started, so the head stays put and faces up in every case. Only
    // the first pressed key in the order counts: with Left and Down together, Down is chosen and
    // refused, and Left is not tried.
    for (const Case& c : cases) {
        // Written directly, because a request through SetNextDirMove would be subject to the
        // reversal rule.
        board().nextDirMove = Dir::Up;
        for (engine::Key k : c.keys) runtime->world().input().PushKeyDown(k);
        Frames(1);
        for (engine::Key k : c.keys) runtime->world().input().PushKeyUp(k);
        // The release gets a frame of its own, so a key used again in the next case arrives as a
        // new press.
        Frames(1);
        EXPECT_EQ(board().nextDirMove, c.next);
    }
}

}  // namespace
}  // namespace snake_test
