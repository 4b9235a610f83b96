// The whole game headless on the stage test content, in a snake game on one of its test maps:
// "open" (map 0: 8 x 12 ground cells from cell (1, 1), a rock at (6, 9), the start at (3, 2)) or
// "tiny" (map 1: 2 x 2 ground cells, the start at (0, 0)). Tick() makes one move the way the move
// ticker does, so the rules can be stepped without the clock.
#pragma once

#include "game/snake/SnakeGameMgr.h"
#include "game/snake/SnakeHeadController.h"
#include "game/stage/StageWorld.h"

namespace engine {
// Readable failures for cell comparisons.
inline void PrintTo(CellPos c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}
}  // namespace engine

namespace snake_test {

class SnakeWorld : public stage_test::StageWorld {
  protected:
    static constexpr int kOpen = 0;
    static constexpr int kTiny = 1;

    game::SnakeGameMgr& board() const { return *root()->snakeGameMgr; }
    game::SnakeHeadController& head() const { return *board().snakeHead; }

    // Into a snake game on `map` with `theme`, the way the map list enters one.
    void EnterSnake(int map, game::BeatMode theme = game::BeatMode::Wedding) {
        game::GeneralVariables::gameMode = game::GameMode::Snake;
        game::GeneralVariables::levelSnakeSelected = map;
        game::GeneralVariables::beatModeSelected = theme;
        root()->sceneMgr->LoadGameplay();
        board().LoadGame();
        Frames(1);
    }
    // One move of the snake, steered to `dir` first (the reversal rule applies).
    void Tick(game::DirectionType dir) {
        board().SetNextDirMove(dir);
        head().MoveNext(board().GetNextPosMove(), board().nextDirMove);
    }
    // Moves the food to grid index `at`, keeping its beat.
    void PutFoodAt(engine::CellPos at) {
        const engine::CellPos min = board().minBoundMap;
        if (auto food = board().FoodCell())
            board().SetTileValue(food->x, food->y, game::SnakeGameMgr::kCodeFree);
        board().SetTileValue(min.x + at.x, min.y + at.y, board().idBeatOfFood);
    }
    engine::CellPos HeadIndex() const {
        const engine::CellPos min = board().minBoundMap;
        return {head().currentLocalPos.x - min.x, head().currentLocalPos.y - min.y};
    }
    std::vector<engine::CellPos> BodyIndices() const {
        const engine::CellPos min = board().minBoundMap;
        std::vector<engine::CellPos> out;
        for (const auto* part : head().snakeBodyParts)
            out.push_back({part->currentLocalPos.x - min.x, part->currentLocalPos.y - min.y});
        return out;
    }
    // Grows the snake by eating a food placed straight ahead, moving `dir`.
    void EatAhead(game::DirectionType dir) {
        const engine::CellPos d = game::SnakeHeadController::GetOffsetPosAround(dir);
        const engine::CellPos h = HeadIndex();
        PutFoodAt({h.x + d.x, h.y + d.y});
        Tick(dir);
    }
};

}  // namespace snake_test
