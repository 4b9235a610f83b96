// SnakeBodyPartController: one part of the snake on one cell of the board. It remembers its cell and
// the direction of its last move, shows the sprite of that direction, keeps the board's cell codes
// in step (the cell it enters is taken) and, on a body part, carries a singer slot under
// "containBeat" that it moves to the marker of its direction under "trPoints", so the singer sits on
// the side the snake travels to. A move glides over one tick, or snaps when the remote flag
// IsUseSnakeMoveTypeSnap is on (read at every move).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/CellGrid.h"
#include "game/core/DirectionType.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class SlotBeatController;

class SnakeBodyPartController : public engine::ComponentT<SnakeBodyPartController> {
  public:
    SnakeBodyPartController() = default;
    // A copy (from the part template) keeps the template's sprites and finds its own children.
    SnakeBodyPartController(const SnakeBodyPartController& other);

    DirectionType currrentDir = DirectionType::Up;
    engine::CellPos currentLocalPos;
    // Indexed by DirectionType: Up, Down, Left, Right.
    std::vector<engine::SpritePtr> spritesDirection;
    engine::SpriteRenderer* mSpriteRenderer = nullptr;
    engine::Transform* trContainBeat = nullptr;
    engine::Transform* trPointsPlaceBeat = nullptr;

    virtual void MoveNext(engine::CellPos targetPos, DirectionType targetDir);
    void ApplyBeat(const std::string& _idBeat);
    void UpdateBeatRotation();

    // The singer slot under "containBeat"; null on the head.
    SlotBeatController* Slot() const;
    // Where the centre of `cell` lies inside the map object.
    static engine::Vec3 CellCentre(engine::CellPos cell);

    void Awake() override;
    void OnDestroy() override;

  protected:
    void ShowDirection(DirectionType dir);
    void PlaceAt(engine::CellPos cell);
    void GlideTo(engine::CellPos cell);
};

}  // namespace game
