// Loads our skeleton format, a JSON file (".skel.json" by convention):
//
// {
//   "name": "singer",                              optional, for logs
//   "bones": [                                     parents before children
//     {"name": "root"},
//     {"name": "torso", "parent": "root", "x": 0, "y": 40, "rotation": 90,
//      "scaleX": 1, "scaleY": 1, "length": 120}   all but "name" optional
//   ],
//   "slots": [                                     draw order, back to front
//     {"name": "torso", "bone": "torso",
//      "attachment": "torso",                      shown in the setup pose; optional
//      "color": "ffffffff",                        RRGGBBAA or RRGGBB, optional
//      "attachments": {                            image quads this slot can show
//        "torso": {"sprite": "Singer/torso",       sprite path, resolved by the game
//                  "width": 120, "height": 200,    default: the sprite's size in pixels
//                  "x": 60, "y": 0, "rotation": -90,   where the pivot sits in bone space
//                  "pivot": [0.5, 0.5]}            normalised, origin bottom-left
//      }}
//   ],
//   "animations": {
//     "idle": {
//       "duration": 1.0,                           optional; default the last key's time
//       "bones": {"torso": {
//         "rotate":    [{"time": 0, "value": 0}, {"time": 0.5, "value": 10}],
//         "translate": [{"time": 0, "value": [0, 4], "interpolation": "stepped"}],
//         "scale":     [{"time": 0, "value": [1, 1]}]}},
//       "slots": {"torso": {
//         "color":      [{"time": 0, "value": "ffffffff"}],
//         "attachment": [{"time": 0.5, "value": "torso_lean"}, {"time": 0.8, "value": null}]}}
//     }
//   }
// }
//
// Units are the author's (usually art pixels), y up, angles in degrees counter-clockwise. Bone
// keys are relative to the setup pose (see Animation.h). A key's "interpolation" is "linear"
// (default) or "stepped" and governs the stretch up to the next key; attachment keys always step,
// and a null attachment hides the slot. Keys are in time order; equal times make an instant jump.
// Members not named here are ignored, except inside timelines, where a misspelt kind is an error.
#pragma once

#include <string>

#include "engine/anim/SkeletonData.h"

namespace engine {

// Throws ContentError naming `fileName` and the line/column (syntax) or JSON path (schema).
SkeletonData ParseSkeleton(const std::string& text, const std::string& fileName);

}  // namespace engine
