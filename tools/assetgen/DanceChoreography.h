// The "Play" animation of a singer: one move on every beat of the bar at the theme's tempo, over
// the beat's whole clip sequence (clips x cycleLoop x timeLoop seconds), so the dance and the clip
// the slot plays line up. Each clip of the sequence dances a variation of the style (mirrored,
// bigger), and the last beat of every clip ends on a flourish, so the change of clip can be seen.
// The last key repeats the first, so the loop has no seam.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

struct DanceTiming {
    double timeLoop = 2;   // seconds per loop step
    int beatsPerStep = 4;  // quarter notes per step
    int cycleLoop = 1;     // steps per clip
    int clips = 1;
    double length() const { return timeLoop * cycleLoop * clips; }
    int beats() const { return beatsPerStep * cycleLoop * clips; }
};

// The animation JSON (the skeleton format's "animations" entry) for `dance` and `role`.
// Throws std::invalid_argument for an unknown dance.
nlohmann::ordered_json PlayAnimation(const std::string& dance, const std::string& role,
                                     const DanceTiming& timing, bool hasOpenMouth);

}  // namespace assetgen
