// A laid-out run of text: its rasterised image and where it goes, in target pixels.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextQuad {
    std::shared_ptr<const Texture> texture;  // white glyphs on transparent; the draw colour tints them
    Rect rect;                               // same size as the texture, so it is drawn 1:1
    float fontSize = 0;                      // the size chosen (best fit may shrink it)
};

}  // namespace engine
