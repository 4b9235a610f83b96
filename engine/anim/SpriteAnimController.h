// The states a SpriteAnimator plays, read from a JSON controller file:
//
// {
//   "default": "idle",                       optional; the first state otherwise
//   "states": [
//     {"name": "idle",
//      "length": 1.0,                        seconds; default the last key's time
//      "loop": true,                         default true; a state that does not loop holds its end
//      "frameRate": 15,                      optional; poses per second, each held until the next
//      "keys": [
//        {"time": 0, "sprite": "Chars/cat_0", "position": [0, 0], "scale": [1, 1],
//         "rotation": 0, "color": "#ffffffff"},
//        {"time": 0.5, "sprite": "Chars/cat_1", "position": [0, 0.2], "interpolation": "stepped"}
//      ]}
//   ]
// }
//
// A key sets only the properties it names, and each property's keys make its own track. Position
// and scale are local, in world units; rotation is in degrees, taken as written (720 spins twice);
// colour tints the sprite. Numbers blend linearly to the next key of their track unless the key
// says "interpolation": "stepped"; sprites always step. Before a track's first key its first value
// holds. A state drives only the properties it keys. Sprites are sprite paths or "sheet,name";
// colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]. Without "frameRate" the pose is fresh every
// frame; with it the state moves in steps, like drawn animation, and frames between two steps show
// the same picture (a window need not draw them again).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// What a state sets at one moment; properties it does not key are empty.
struct SpriteAnimPose {
    std::optional<SpritePtr> sprite;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<Color> color;
};

struct SpriteAnimState {
    std::string name;
    float length = 0;
    bool loop = true;
    float frameRate = 0;  // poses per second; 0: every frame
    std::vector<Keyframe<SpritePtr>> sprites;
    std::vector<Keyframe<Vec2>> positions;
    std::vector<Keyframe<Vec2>> scales;
    std::vector<Keyframe<float>> rotations;
    std::vector<Keyframe<Color>> colors;

    // Time in the state's own clock: wrapped when looping, held at the end otherwise.
    float LocalTime(float time) const;
    // The time whose pose shows at `time` since the state started: the last step at its frame rate.
    float SampleTime(float time) const;
    SpriteAnimPose Evaluate(float localTime) const;
};

struct SpriteAnimController {
    std::string fileName;
    std::vector<SpriteAnimState> states;
    int defaultState = 0;

    const SpriteAnimState* Find(std::string_view stateName) const;  // null when absent
};

// Returns the sprite a key names, or null when there is none.
using SpriteLookup = std::function<SpritePtr(const std::string& ref)>;

// Throws ContentError naming `fileName` and the line/column (syntax) or JSON path (schema, and sprites
// the lookup does not find).
SpriteAnimController ParseSpriteAnimController(const std::string& text, const std::string& fileName,
                                               const SpriteLookup& lookup);

}  // namespace engine
