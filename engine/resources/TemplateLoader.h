// The template format: a JSON object tree.
//
//   {
//     "name": "bt_beat",                 object name (required)
//     "active": true,                    activeSelf (default true)
//     "position": [x, y, z], "rotation": degrees, "scale": [sx, sy],
//     "rect": {                          makes it a UI object
//       "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//       "anchoredPosition": [0, 0], "sizeDelta": [0, 0]   ("stretch": true fills the parent)
//     },
//     "components": [ {"type": "Image", "sprite": "UI/btn", "color": "#ffffffff"} ],
//     "children": [
//       { ...an object... },
//       { "template": "UI/itemBgPrefab", "name": "item_1", ... }   a nested template, whose
//                                                                   own keys override its root
//     ]
//   }
//
// Component fields are the ones each type registered. Any fault throws ContentError naming the file
// and the place: line and column for bad JSON, the JSON path for everything else.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;

// Parses JSON text; a syntax error names file, line and column.
nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

// Builds a detached object tree. `loadNested` resolves nested template paths (null when missing).
std::unique_ptr<GameObject> BuildTemplate(
    const nlohmann::json& root, const std::string& file,
    const std::function<const GameObject*(const std::string&)>& loadNested);

}  // namespace engine
