// SnakeHeadController: the snake's head, which owns the body parts (neck first, tail last). One
// MoveNext is one tick of the whole snake: a step into a blocked cell (wall, outside the board, any
// part of the snake - the tail's cell too, though the tail would leave it in the same tick) loses
// before anything moves; otherwise every part takes the place and direction of the one ahead, and
// entering a food eats it and grows a new tail part on the cell the tail has just left, singing the
// food's beat.
#pragma once

#include <string>
#include <vector>

#include "game/snake/SnakeBodyPartController.h"

namespace game {

class SnakeHeadController : public engine::ComponentT<SnakeHeadController, SnakeBodyPartController> {
  public:
    SnakeHeadController() = default;
    SnakeHeadController(const SnakeHeadController& other) : ComponentT(other) {}

    std::vector<SnakeBodyPartController*> snakeBodyParts;

    void MoveNext(engine::CellPos targetPos, DirectionType targetDir) override;
    void SetToPos(engine::CellPos targetPos, DirectionType targetDir);
    void AddBodyPart(const std::string& idBeat);
    int GetSizeSnake() const { return static_cast<int>(snakeBodyParts.size()) + 1; }
    // Every part's singer goes back to its pool before the parts are destroyed.
    void DestroyBodyParts();
    static engine::CellPos GetOffsetPosAround(DirectionType dir);

  private:
    void MarkSnake(const char* code);
};

}  // namespace game
