// Draws axis-aligned rectangle primitives row by row. Texel coordinates step by a constant per
// pixel, so a row is one span; 1:1 untinted rows become plain copies.
#pragma once

#include "engine/render/software/PixelMath.h"
#include "engine/render/software/RasterPrimitive.h"

namespace engine::raster {

// Inclusive texel ranges.
struct TexelRange {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The window is a part of prim.bounds: rows [y0, y1), columns [x0, x1).
void DrawRectPrimitive(const Primitive& prim, Pixel* pixels, int stride, const PixelBounds& window);

// Every texel a textured rectangle reads while drawing `window` (both taps of bilinear included).
TexelRange RectTexelsRead(const Primitive& prim, const PixelBounds& window);

}  // namespace engine::raster
