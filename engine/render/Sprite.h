// A named region of a texture with a pivot, as drawn by SpriteRenderer and UI Image.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    std::string name;
    Rect rect;                  // pixels in the texture; y counted from the top row
    Vec2 pivot{0.5f, 0.5f};     // normalised, origin bottom-left of the region
    float pixelsPerUnit = 100;  // world units: size in pixels / pixelsPerUnit

    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
