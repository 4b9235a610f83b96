#include "game/snake/SnakeHeadController.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameMgr.h"
#include "game/data/PrefabName.h"
#include "game/data/PrefabsMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"

namespace game {

namespace {

SnakeGameMgr* Board() {
    GameMgr* root = GameMgr::instance;
    return root ? root->snakeGameMgr.get() : nullptr;
}

engine::CellPos Minus(engine::CellPos a, engine::CellPos b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

engine::CellPos SnakeHeadController::GetOffsetPosAround(DirectionType dir) {
    switch (dir) {
        case DirectionType::Up:
            return {0, 1};
        case DirectionType::Down:
            return {0, -1};
        case DirectionType::Left:
            return {-1, 0};
        case DirectionType::Right:
            return {1, 0};
    }
    return {0, 0};
}

void SnakeHeadController::SetToPos(engine::CellPos targetPos, DirectionType targetDir) {
    currrentDir = targetDir;
    currentLocalPos = targetPos;
    PlaceAt(targetPos);
    if (SnakeGameMgr* board = Board())
        board->SetTileValue(targetPos.x, targetPos.y, SnakeGameMgr::kCodeBlocked);
    ShowDirection(targetDir);
    UpdateBeatRotation();
}

void SnakeHeadController::MarkSnake(const char* code) {
    SnakeGameMgr* board = Board();
    if (!board) return;
    board->SetTileValue(currentLocalPos.x, currentLocalPos.y, code);
    for (SnakeBodyPartController* part : snakeBodyParts)
        board->SetTileValue(part->currentLocalPos.x, part->currentLocalPos.y, code);
}

void SnakeHeadController::MoveNext(engine::CellPos targetPos, DirectionType targetDir) {
    SnakeGameMgr* board = Board();
    if (!board) return;
    if (board->IsTileWall(targetPos.x, targetPos.y)) {
        board->GameLose();
        return;
    }
    const bool holdsFood = !board->IsTileGround(targetPos.x, targetPos.y);
    MarkSnake(SnakeGameMgr::kCodeFree);
    for (size_t k = snakeBodyParts.size(); k-- > 1;)
        snakeBodyParts[k]->MoveNext(snakeBodyParts[k - 1]->currentLocalPos,
                                    snakeBodyParts[k - 1]->currrentDir);
    if (!snakeBodyParts.empty()) snakeBodyParts[0]->MoveNext(currentLocalPos, currrentDir);
    SnakeBodyPartController::MoveNext(targetPos, targetDir);
    MarkSnake(SnakeGameMgr::kCodeBlocked);
    if (!holdsFood) return;
    board->EatFoot();
    AddBodyPart(board->idBeatOfFood);
    board->InstanceFoodSnake();
}

void SnakeHeadController::AddBodyPart(const std::string& idBeat) {
    GameMgr* root = GameMgr::instance;
    const engine::GameObject* prefab =
        root && root->prefabMgr ? root->prefabMgr->GetPrefab(PrefabName::BodySnake) : nullptr;
    engine::World* w = world();
    if (!prefab || !w) {
        engine::log::Error("GAME: no snake body template; the snake does not grow");
        return;
    }
    engine::GameObject* o =
        w->Instantiate(*prefab, transform().parent() ? &transform().parent()->gameObject() : nullptr);
    auto* part = o->GetComponent<SnakeBodyPartController>();
    if (!part) {
        engine::log::Error("GAME: the snake body template has no SnakeBodyPartController");
        engine::Destroy(o);
        return;
    }
    const SnakeBodyPartController& reference =
        snakeBodyParts.empty() ? static_cast<const SnakeBodyPartController&>(*this) : *snakeBodyParts.back();
    const DirectionType d = reference.currrentDir;
    const engine::CellPos offset = GetOffsetPosAround(d);
    o->transform().SetLocalRotation(reference.transform().localRotation());
    const engine::Vec3 at = reference.transform().localPosition();
    o->transform().SetLocalPosition(
        {at.x - static_cast<float>(offset.x), at.y - static_cast<float>(offset.y), at.z});
    part->MoveNext(Minus(reference.currentLocalPos, offset), d);
    snakeBodyParts.push_back(part);
    part->ApplyBeat(idBeat);
}

void SnakeHeadController::DestroyBodyParts() {
    GameMgr* root = GameMgr::instance;
    GameplayMgr* stage = root ? root->gameplayMgr : nullptr;
    for (SnakeBodyPartController* part : snakeBodyParts) {
        if (SlotBeatController* slot = part->Slot()) {
            // The singer is pooled: it leaves the slot before the part (and the slot) is destroyed.
            slot->ResetSlot();
            if (stage) std::erase(stage->slotsFilled, slot);
        }
        engine::Destroy(part->gameObject());
    }
    snakeBodyParts.clear();
}

}  // namespace game
