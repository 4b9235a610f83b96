// Filled UI images: a sprite revealed partly, by a horizontal or vertical wipe or a 360° radial
// sweep, as progress bars and cool-down dials do. The geometry is plain triangles, so every backend
// draws it the same way.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawEffect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

// Horizontal reads Left / Right, Vertical reads Bottom / Top; Radial360 starts its sweep from the
// middle of that side.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;       // 0 shows nothing, 1 the whole image
    bool clockwise = true;  // Radial360 only
};

void AddFilledImage(DrawList& list, const Affine2D& localToTarget, const Rect& localRect,
                    const Sprite* sprite, Color tint, const ImageFill& fill, DrawEffect effect = {});
void AddFilledImage(DrawList& list, const Rect& rect, const Sprite* sprite, Color tint, const ImageFill& fill,
                    DrawEffect effect = {});

}  // namespace engine
