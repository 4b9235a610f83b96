// The "audition" section of the automation snapshot: the game of the audition screen, once the
// screen exists. level (0-based), step (0-based current step), steps (level length), endless,
// arrows (the step's directions in press order), presses, right, wrong, allowance (misses allowed),
// timeLeft (seconds), combo (the caption shown, or null), reviveOffered, finished, result
// ("victory", "failed", "endlessFailed" or null), maxStep (the highest step reached, 1-based, as
// "Max Step" shows it; 0 before the first step).
#pragma once

#include <nlohmann/json.hpp>

namespace game {

class UIGameplayAudition;

nlohmann::json AuditionSnapshot(const UIGameplayAudition& screen);
void AddAuditionSnapshot(nlohmann::json& snapshot);

}  // namespace game
