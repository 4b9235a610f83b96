// The "snake" section of the automation snapshot: the board's state while a snake game is loaded.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

class SnakeGameMgr;

nlohmann::json SnakeSnapshot(const SnakeGameMgr& board);
// Adds "snake" to `s` when the root has a snake board.
void AddSnakeSnapshot(nlohmann::json& s);

}  // namespace game
