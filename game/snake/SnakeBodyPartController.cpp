#include "game/snake/SnakeBodyPartController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"

namespace game {

namespace {

SnakeGameMgr* Board() {
    GameMgr* root = GameMgr::instance;
    return root ? root->snakeGameMgr.get() : nullptr;
}

bool IsSnapMove() {
    GameMgr* root = GameMgr::instance;
    return root && root->remoteConfigMgr &&
           root->remoteConfigMgr->GetValueRemoteConfig<bool>(FirebaseRemoteKey::IsUseSnakeMoveTypeSnap);
}

}  // namespace

SnakeBodyPartController::SnakeBodyPartController(const SnakeBodyPartController& other)
    : ComponentT(other), spritesDirection(other.spritesDirection) {}

void SnakeBodyPartController::Awake() {
    mSpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    trContainBeat = transform().Find("containBeat");
    trPointsPlaceBeat = transform().Find("trPoints");
}

void SnakeBodyPartController::OnDestroy() {
    // A glide writes through the transform: it must not outlive the part.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(&transform());
}

engine::Vec3 SnakeBodyPartController::CellCentre(engine::CellPos cell) {
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0};
}

void SnakeBodyPartController::MoveNext(engine::CellPos targetPos, DirectionType targetDir) {
    currrentDir = targetDir;
    currentLocalPos = targetPos;
    if (IsSnapMove())
        PlaceAt(targetPos);
    else
        GlideTo(targetPos);
    if (SnakeGameMgr* board = Board())
        board->SetTileValue(targetPos.x, targetPos.y, SnakeGameMgr::kCodeBlocked);
    ShowDirection(targetDir);
    UpdateBeatRotation();
}

void SnakeBodyPartController::PlaceAt(engine::CellPos cell) {
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(&transform());
    transform().SetLocalPosition(CellCentre(cell));
}

void SnakeBodyPartController::GlideTo(engine::CellPos cell) {
    SnakeGameMgr* board = Board();
    const float speed = board ? board->speed : 0;
    if (!(speed > 0)) {
        PlaceAt(cell);
        return;
    }
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(&transform());
    engine::LocalMoveTo(transform(), CellCentre(cell), 1.0 / speed).SetEase(engine::Ease::Linear);
}

void SnakeBodyPartController::ShowDirection(DirectionType dir) {
    const auto index = static_cast<size_t>(dir);
    if (mSpriteRenderer && index < spritesDirection.size() && spritesDirection[index])
        mSpriteRenderer->sprite = spritesDirection[index];
}

void SnakeBodyPartController::UpdateBeatRotation() {
    if (!trContainBeat || !trPointsPlaceBeat) return;
    if (engine::Transform* marker = trPointsPlaceBeat->Find(EnumToString(currrentDir)))
        trContainBeat->SetLocalPosition(marker->localPosition());
}

SlotBeatController* SnakeBodyPartController::Slot() const {
    return trContainBeat ? trContainBeat->gameObject().GetComponentInChildren<SlotBeatController>(true)
                         : nullptr;
}

void SnakeBodyPartController::ApplyBeat(const std::string& _idBeat) {
    engine::log::Info("apply beat :" + _idBeat);
    GameMgr* root = GameMgr::instance;
    if (!root || !root->gameDataMgr || !root->gameDataMgr->dictDataBeat.Find(_idBeat)) return;
    SlotBeatController* slot = Slot();
    if (!slot) return;
    // The new singer starts at this tick's place in the shared cycle, not the last frame's.
    if (root->gameplayMgr) root->gameplayMgr->RefreshTimeBeatPlaying();
    slot->ApplyBeat(_idBeat, false);
}

}  // namespace game
