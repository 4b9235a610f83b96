// SnakeGameMgr: the Snake mini-game's board and rules, one plain object for the run, built by the
// root (GameMgr::snakeGameMgr). LoadGame places the chosen map's template at the world origin and
// reads its tile map into a grid of cell codes ("1" free ground, "0" blocked: wall, empty cell or
// snake, else the code of the food on it: a beat id or "999"), puts the head on the map's
// "pointStart" facing up and places the first food. StartGame starts the move ticker (20 moves per
// speed step on the game clock, the speed then rising by the level's deltaSpeedUp) and the camera
// follow. Each food carries a beat of the theme once per game, then none ("999").
//
// A move into a blocked cell loses. A snake that covers every ground cell, so that no free cell is
// left for the next food, has filled the board: that ends the game as a win, shown by the same
// game-over popup with its own caption.
//
// Listens to GameEvents::onRestart (rebuild, Snake games only) and onLeaveGame (clear) for the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tilemap/CellGrid.h"
#include "engine/tween/Tween.h"
#include "game/core/DirectionType.h"

namespace engine {
class GameObject;
}

namespace game {

class GameMgr;
class SnakeHeadController;

class SnakeGameMgr {
  public:
    static constexpr const char* kCodeFree = "1";
    static constexpr const char* kCodeBlocked = "0";
    static constexpr const char* kCodeNoBeat = "999";
    static constexpr int kMovesPerSpeedStep = 20;
    static constexpr float kDefaultDeltaSpeedUp = 0.15f;
    static constexpr float kCameraFollowRate = 0.09f;

    explicit SnakeGameMgr(GameMgr* gameMgr);
    ~SnakeGameMgr();
    SnakeGameMgr(const SnakeGameMgr&) = delete;
    SnakeGameMgr& operator=(const SnakeGameMgr&) = delete;

    GameMgr* gameMgr;
    SnakeHeadController* snakeHead = nullptr;
    float speed = 0;
    float deltaSpeedUp = kDefaultDeltaSpeedUp;
    engine::CellPos sizeMap;
    // [i][j] = code of grid index (i, j), the cell at minBoundMap + (i, j).
    std::vector<std::vector<std::string>> matrixMap;
    std::vector<std::vector<engine::CellPos>> matrixPosTile;
    const std::vector<std::string> nameTilesGround;
    engine::Vec3 offsetToCam{0, -2, -10};
    DirectionType nextDirMove = DirectionType::Up;
    engine::CellPos currentIndexHead;
    engine::Tween tweenSnakeMove;
    engine::Tween tweenCameraFollow;
    engine::CellPos minBoundMap;
    engine::GameObject* foodCache = nullptr;
    engine::GameObject* goMap = nullptr;
    std::vector<std::string> idBeatsRemain;
    std::string idBeatOfFood;
    int scoreLevel = 0;

    // What the screens and the snapshot read.
    bool isRunning = false;
    bool isOver = false;
    bool isWon = false;
    int movesMade = 0;

    void LoadGame();
    void StartGame();
    void StartMoving();
    void SetNextDirMove(DirectionType dir);
    engine::CellPos GetNextPosMove();
    bool IsTileWall(int x, int y) const;
    bool IsTileGround(int x, int y) const;
    void SetTileValue(int x, int y, const std::string& value);
    // The code of cell (x, y); "0" outside the grid.
    const std::string& TileValue(int x, int y) const;
    std::optional<engine::CellPos> GetRandomTileGroundEmpty() const;
    void InstanceFoodSnake();
    void EatFoot();
    void GameLose();
    void GameWin();
    void ClearGame();
    void OnRestart();

    // The cell a food stands on, while one does.
    std::optional<engine::CellPos> FoodCell() const;
    static bool IsOpposite(DirectionType a, DirectionType b);

  private:
    bool BuildBoard();
    void PlaceHead(engine::CellPos startIndex);
    void OneMove();
    void FollowCamera();
    void StopSnake();
    void ShowGameOver();
    bool InGrid(int i, int j) const;

    std::optional<engine::CellPos> foodCell_;
    int movesThisStep_ = 0;
    std::vector<std::function<void()>> removeListeners_;
};

}  // namespace game
