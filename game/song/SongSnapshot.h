// The song features in the driver's snapshot:
//   "recorder": {"state": "idle" | "armed" | "recording", "seconds", "lastFile"}
//   "mixCode":  the running Basic stage's code (null outside a Basic game)
#pragma once

#include <nlohmann/json.hpp>

namespace game {

void AddSongSnapshot(nlohmann::json& snapshot);

}  // namespace game
