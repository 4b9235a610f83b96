// A material: a shader name ("Default", "Grayscale") and named float parameters such as "_FillPhase"
// (0 normal, toward 1 flashes white). Loaded from packaged JSON, shared between renderers until one
// asks for its own copy.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Material {
    std::string name;
    std::string shader = "Default";
    Color color = Color::White();
    std::map<std::string, float, std::less<>> floats;

    bool HasProperty(std::string_view key) const { return floats.find(key) != floats.end(); }
    float GetFloat(std::string_view key, float fallback = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(const std::string& key, float v) { floats[key] = v; }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
