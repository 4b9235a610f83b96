// The "stage" section of the automation snapshot: every slot of the stage being played (its beat,
// flags, clip index, clip position and a screen point that reaches its collider), the running cycle
// lengths and the longest one.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace game {

class GameplayMgr;

nlohmann::json StageSnapshot(const GameplayMgr& stage);
void AddStageSnapshotSection(engine::Runtime& runtime);

}  // namespace game
