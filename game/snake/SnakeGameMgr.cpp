#include "game/snake/SnakeGameMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefabName.h"
#include "game/data/PrefabsMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/snake/SnakeHeadController.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"

namespace game {

namespace {

const std::vector<std::string> kGroundTiles = {
    "d1",  "d2",  "d3",  "d4",  "d4_2", "d4_3", "d5",  "d5_2", "d5_3", "d6",  "d7",  "d8",  "d9", "d10",
    "d11", "d12", "d13", "d14", "d15",  "d16",  "d17", "d18",  "d19",  "d20", "d21", "d22", "d23"};

const std::string kOutside = SnakeGameMgr::kCodeBlocked;

// The whole length of a forever-running per-frame callback's period: it never fires, only updates.
constexpr double kFollowPeriod = 1e9;

void ReportFault(const std::string& what) {
    engine::log::Error("GAME: " + what);
}

}  // namespace

SnakeGameMgr::SnakeGameMgr(GameMgr* gameMgr) : gameMgr(gameMgr), nameTilesGround(kGroundTiles) {
    if (!gameMgr || !gameMgr->gameEvents) return;
    GameEvents& ev = *gameMgr->gameEvents;
    const ActionListenerId restart = ev.onRestart.Add([this] { OnRestart(); });
    const ActionListenerId leave = ev.onLeaveGame.Add([this] { ClearGame(); });
    removeListeners_.push_back([&ev, restart] { ev.onRestart.Remove(restart); });
    removeListeners_.push_back([&ev, leave] { ev.onLeaveGame.Remove(leave); });
}

SnakeGameMgr::~SnakeGameMgr() {
    tweenSnakeMove.Kill();
    tweenCameraFollow.Kill();
    if (gameMgr && gameMgr->gameEvents)
        for (auto& remove : removeListeners_) remove();
}

// --- The board --------------------------------------------------------------------------------

bool SnakeGameMgr::InGrid(int i, int j) const {
    return i >= 0 && j >= 0 && i < sizeMap.x && j < sizeMap.y;
}

const std::string& SnakeGameMgr::TileValue(int x, int y) const {
    const int i = x - minBoundMap.x, j = y - minBoundMap.y;
    return InGrid(i, j) ? matrixMap[i][j] : kOutside;
}

bool SnakeGameMgr::IsTileWall(int x, int y) const {
    return TileValue(x, y) == kCodeBlocked;
}

bool SnakeGameMgr::IsTileGround(int x, int y) const {
    return TileValue(x, y) == kCodeFree;
}

void SnakeGameMgr::SetTileValue(int x, int y, const std::string& value) {
    const int i = x - minBoundMap.x, j = y - minBoundMap.y;
    if (InGrid(i, j)) matrixMap[i][j] = value;
}

std::optional<engine::CellPos> SnakeGameMgr::GetRandomTileGroundEmpty() const {
    std::vector<engine::CellPos> free;
    for (int i = 0; i < sizeMap.x; ++i)
        for (int j = 0; j < sizeMap.y; ++j)
            if (matrixMap[i][j] == kCodeFree) free.push_back({i, j});
    if (free.empty()) return std::nullopt;
    return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

bool SnakeGameMgr::BuildBoard() {
    if (goMap) engine::Destroy(goMap);
    goMap = nullptr;
    const auto& levels = gameMgr->gameDataMgr->dataLevelsSnake;
    const int level = GeneralVariables::levelSnakeSelected;
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        ReportFault("no snake map " + std::to_string(level) + " in " + GameDataMgr::kSnakeTable);
        return false;
    }
    const DataLevelSnake& data = levels[static_cast<size_t>(level)];
    const engine::GameObject* prefab = nullptr;
    try {
        prefab = engine::Resources::Instance().LoadTemplate(data.prefabPath);
    } catch (const engine::ContentError& fault) {
        ReportFault(fault.what());
        return false;
    }
    engine::World* w = gameMgr->world();
    if (!prefab || !w) {
        ReportFault(std::string(GameDataMgr::kSnakeTable) + ": prefabPath '" + data.prefabPath +
                    "' names no template");
        return false;
    }
    goMap = w->Instantiate(*prefab, {0, 0, 0}, 0);
    const auto* tilemap = goMap->GetComponentInChildren<engine::Tilemap>(true);
    if (!tilemap || tilemap->cellBounds().empty) {
        ReportFault(data.prefabPath + ": the snake map holds no tile map with tiles");
        return false;
    }
    const engine::CellBounds bounds = tilemap->cellBounds();
    sizeMap = {bounds.width(), bounds.height()};
    minBoundMap = bounds.min;
    matrixMap.assign(sizeMap.x, std::vector<std::string>(sizeMap.y, kCodeBlocked));
    matrixPosTile.assign(sizeMap.x, std::vector<engine::CellPos>(sizeMap.y));
    for (int i = 0; i < sizeMap.x; ++i)
        for (int j = 0; j < sizeMap.y; ++j) {
            const engine::CellPos cell{minBoundMap.x + i, minBoundMap.y + j};
            matrixPosTile[i][j] = cell;
            const std::string& name = tilemap->GetTileName(cell);
            if (std::find(nameTilesGround.begin(), nameTilesGround.end(), name) != nameTilesGround.end())
                matrixMap[i][j] = kCodeFree;
        }
    speed = data.speedStart;
    deltaSpeedUp = data.deltaSpeedUp;
    return true;
}

void SnakeGameMgr::LoadGame() {
    if (!gameMgr || !gameMgr->gameDataMgr) return;
    // A board still standing goes first, its singers back to their pool with it.
    if (snakeHead || goMap) ClearGame();
    isRunning = isOver = isWon = false;
    movesMade = 0;
    if (!BuildBoard()) return;
    engine::Transform* start = goMap->transform().Find("pointStart");
    if (!start) {
        ReportFault(gameMgr->gameDataMgr->dataLevelsSnake[GeneralVariables::levelSnakeSelected].prefabPath +
                    ": the snake map has no child \"pointStart\"");
        return;
    }
    if (gameMgr->mainCamera) {
        const engine::Vec3 p = start->position();
        gameMgr->mainCamera->transform().SetPosition({p.x, p.y, -10});
    }
    const engine::Vec3 local = start->localPosition();
    currentIndexHead = {static_cast<int>(std::nearbyint(local.x)) - minBoundMap.x,
                        static_cast<int>(std::nearbyint(local.y)) - minBoundMap.y};
    nextDirMove = DirectionType::Up;
    PlaceHead(currentIndexHead);
    idBeatsRemain.clear();
    if (const auto* ids = gameMgr->gameDataMgr->dictModePlayBeats.Find(GeneralVariables::beatModeSelected))
        idBeatsRemain = *ids;
    InstanceFoodSnake();
}

void SnakeGameMgr::PlaceHead(engine::CellPos startIndex) {
    const engine::GameObject* prefab =
        gameMgr->prefabMgr ? gameMgr->prefabMgr->GetPrefab(PrefabName::HeadSnake) : nullptr;
    if (!prefab) {
        ReportFault("no snake head template");
        return;
    }
    engine::GameObject* head = gameMgr->world()->Instantiate(*prefab, goMap);
    snakeHead = head->GetComponent<SnakeHeadController>();
    if (!snakeHead) {
        ReportFault("the snake head template has no SnakeHeadController");
        engine::Destroy(head);
        return;
    }
    snakeHead->SetToPos({minBoundMap.x + startIndex.x, minBoundMap.y + startIndex.y}, DirectionType::Up);
}

// --- Foods ------------------------------------------------------------------------------------

void SnakeGameMgr::InstanceFoodSnake() {
    const std::optional<engine::CellPos> index = GetRandomTileGroundEmpty();
    if (!index) {
        GameWin();
        return;
    }
    const engine::CellPos cell = matrixPosTile[index->x][index->y];
    foodCell_ = cell;
    const engine::GameObject* prefab =
        gameMgr->prefabMgr ? gameMgr->prefabMgr->GetPrefab(PrefabName::FoodSnake) : nullptr;
    foodCache =
        prefab ? VondelFramework::SimplePool::Spawn(
                     prefab, {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0}, 0)
               : nullptr;
    engine::Transform* icon = foodCache ? foodCache->transform().Find("iconBeat") : nullptr;
    std::string code = kCodeNoBeat;
    if (!idBeatsRemain.empty()) {
        const size_t k =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(idBeatsRemain.size())));
        code = idBeatsRemain[k];
        idBeatsRemain.erase(idBeatsRemain.begin() + static_cast<std::ptrdiff_t>(k));
    }
    matrixMap[index->x][index->y] = code;
    idBeatOfFood = code;
    if (!icon) return;
    const DataBeat* beat = gameMgr->gameDataMgr->dictDataBeat.Find(code);
    icon->gameObject().SetActive(beat != nullptr);
    if (auto* renderer = icon->gameObject().GetComponent<engine::SpriteRenderer>(); renderer && beat)
        renderer->sprite = VondelFramework::UltilsFuntion::LoadSpriteFromPath(beat->iconOnPath);
}

std::optional<engine::CellPos> SnakeGameMgr::FoodCell() const {
    return foodCell_;
}

void SnakeGameMgr::EatFoot() {
    if (foodCache) VondelFramework::SimplePool::Despawn(foodCache);
    foodCache = nullptr;
    foodCell_.reset();
    const int size = snakeHead ? snakeHead->GetSizeSnake() : 1;
    scoreLevel += 10 * size;
}

// --- Moving -----------------------------------------------------------------------------------

void SnakeGameMgr::StartGame() {
    if (!snakeHead || isOver) return;
    isRunning = true;
    StartMoving();
    tweenCameraFollow.Kill();
    tweenCameraFollow =
        engine::DelayedCall(kFollowPeriod, [] {}).SetLoops(-1).SetTarget(this).OnUpdate([this] {
            FollowCamera();
        });
}

void SnakeGameMgr::StartMoving() {
    tweenSnakeMove.Kill();
    movesThisStep_ = 0;
    if (!(speed > 0)) return;
    tweenSnakeMove =
        engine::DelayedCall(1.0 / speed, [this] { OneMove(); }).SetLoops(kMovesPerSpeedStep).SetTarget(this);
}

void SnakeGameMgr::OneMove() {
    if (!snakeHead) return;
    ++movesMade;
    const int stepMoves = ++movesThisStep_;
    snakeHead->MoveNext(GetNextPosMove(), nextDirMove);
    if (isOver) return;
    if (stepMoves >= kMovesPerSpeedStep) {
        speed += deltaSpeedUp;
        StartMoving();
    }
}

void SnakeGameMgr::FollowCamera() {
    if (!snakeHead || !gameMgr->mainCamera) return;
    engine::Transform& camera = gameMgr->mainCamera->transform();
    const engine::Vec3 target = snakeHead->transform().position() + offsetToCam;
    const float f = std::clamp(speed * kCameraFollowRate * engine::Time::timeScale(), 0.0f, 1.0f);
    const engine::Vec3 from = camera.position();
    camera.SetPosition(from + (target - from) * f);
}

engine::CellPos SnakeGameMgr::GetNextPosMove() {
    const engine::CellPos d = SnakeHeadController::GetOffsetPosAround(nextDirMove);
    currentIndexHead = {currentIndexHead.x + d.x, currentIndexHead.y + d.y};
    return {minBoundMap.x + currentIndexHead.x, minBoundMap.y + currentIndexHead.y};
}

bool SnakeGameMgr::IsOpposite(DirectionType a, DirectionType b) {
    using enum DirectionType;
    return (a == Up && b == Down) || (a == Down && b == Up) || (a == Left && b == Right) ||
           (a == Right && b == Left);
}

void SnakeGameMgr::SetNextDirMove(DirectionType dir) {
    if (snakeHead && IsOpposite(snakeHead->currrentDir, dir)) return;
    nextDirMove = dir;
}

// --- Ends -------------------------------------------------------------------------------------

void SnakeGameMgr::StopSnake() {
    tweenSnakeMove.Kill();
    tweenCameraFollow.Kill();
    isRunning = false;
    isOver = true;
}

void SnakeGameMgr::ShowGameOver() {
    if (!gameMgr->popupMgr) return;
    try {
        gameMgr->popupMgr->ShowPopup(UIName::PopupSnakeGameFailed, CanvasType::CanvasPopupGameplay);
    } catch (const engine::ContentError& fault) {
        ReportFault(fault.what());
    }
}

void SnakeGameMgr::GameLose() {
    StopSnake();
    ShowGameOver();
}

void SnakeGameMgr::GameWin() {
    engine::log::Info("GAME: the snake filled the board");
    foodCell_.reset();
    idBeatOfFood.clear();
    StopSnake();
    isWon = true;
    ShowGameOver();
}

void SnakeGameMgr::ClearGame() {
    if (snakeHead) {
        snakeHead->DestroyBodyParts();
        engine::Destroy(snakeHead->gameObject());
        snakeHead = nullptr;
    }
    tweenSnakeMove.Kill();
    tweenCameraFollow.Kill();
    idBeatsRemain.clear();
    if (goMap) engine::Destroy(goMap);
    goMap = nullptr;
    if (foodCache) VondelFramework::SimplePool::Despawn(foodCache);
    foodCache = nullptr;
    foodCell_.reset();
    idBeatOfFood.clear();
    scoreLevel = 0;
    isRunning = isOver = isWon = false;
    movesMade = 0;
    matrixMap.clear();
    matrixPosTile.clear();
    sizeMap = {};
}

void SnakeGameMgr::OnRestart() {
    if (GeneralVariables::gameMode != GameMode::Snake) return;
    ClearGame();
    LoadGame();
}

}  // namespace game
