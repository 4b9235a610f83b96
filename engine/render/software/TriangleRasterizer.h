// Draws general triangles (rotated sprites, skeleton parts, radial fills). Each row's span comes
// straight from the three edge equations, so there is no per-pixel inside test; u and v step by
// constants along the span. Pixels whose centres lie on an edge shared by two triangles belong to
// exactly one of them, so seams neither double-blend nor leave gaps.
#pragma once

#include "engine/render/software/PixelMath.h"
#include "engine/render/software/RasterPrimitive.h"

namespace engine::raster {

struct TriangleCorner {
    double x = 0, y = 0;                        // pixels, rows counted from the top
    double u = 0, v = 0;                        // texel units
    double channels[4] = {255, 255, 255, 255};  // premultiplied r, g, b, a, for Gouraud shading
};

// False when the triangle has no area.
bool SetupTriangle(const TriangleCorner corners[3], bool gouraud, TriangleSetup& setup);

// Inclusive texel bounds of everything the triangle may read while drawing `window` (both bilinear
// taps included), not clamped to the texture.
void TriangleTexelsRead(const TriangleSetup& setup, bool bilinear, const PixelBounds& window, int& x0,
                        int& y0, int& x1, int& y1);

// The window is a part of prim.bounds: rows [y0, y1), columns [x0, x1).
void DrawTrianglePrimitive(const Primitive& prim, const TriangleSetup& setup, Pixel* pixels, int stride,
                           const PixelBounds& window);

}  // namespace engine::raster
