#include "game/snake/SnakeSnapshot.h"

#include "engine/core/GameObject.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/PrefsMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/snake/SnakeHeadController.h"
#include "game/stage/SlotBeatController.h"

namespace game {

namespace {

nlohmann::json Cell(engine::CellPos index) {
    return nlohmann::json::array({index.x, index.y});
}

}  // namespace

nlohmann::json SnakeSnapshot(const SnakeGameMgr& board) {
    const int level = GeneralVariables::levelSnakeSelected;
    nlohmann::json s = {{"map", level},
                        {"running", board.isRunning},
                        {"over", board.isOver},
                        {"won", board.isWon},
                        {"score", board.scoreLevel},
                        {"best", PrefsMgr::GetBestScoreLevelSnake(level)},
                        {"speed", board.speed},
                        {"moves", board.movesMade},
                        {"direction", EnumToString(board.nextDirMove)}};
    const engine::CellPos min = board.minBoundMap;
    auto index = [min](engine::CellPos cell) { return Cell({cell.x - min.x, cell.y - min.y}); };
    nlohmann::json body = nlohmann::json::array();
    nlohmann::json singing = nlohmann::json::array();
    if (const SnakeHeadController* head = board.snakeHead) {
        s["head"] = index(head->currentLocalPos);
        for (const SnakeBodyPartController* part : head->snakeBodyParts) {
            body.push_back(index(part->currentLocalPos));
            const SlotBeatController* slot = part->Slot();
            if (slot && !slot->isEmpty && slot->beatGuy()) singing.push_back(slot->id);
        }
    } else {
        s["head"] = nullptr;
    }
    s["body"] = body;
    s["singing"] = singing;
    if (const auto food = board.FoodCell())
        s["food"] = {{"cell", index(*food)}, {"beat", board.idBeatOfFood}};
    else
        s["food"] = nullptr;
    return s;
}

void AddSnakeSnapshot(nlohmann::json& s) {
    GameMgr* root = GameMgr::instance;
    if (root && root->snakeGameMgr) s["snake"] = SnakeSnapshot(*root->snakeGameMgr);
}

}  // namespace game
