// What the software renderer draws, after a DrawList has been read: axis-aligned rectangles (most UI
// and tiles, drawn with fast span loops) and general triangles. Rows are counted from the top here,
// as in the pixel buffer; the DrawList's bottom-left coordinates are flipped on the way in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/DrawEffect.h"
#include "engine/render/software/PixelMath.h"
#include "engine/render/software/RasterTexture.h"

namespace engine::raster {

// Half-open pixel ranges [x0, x1) x [y0, y1).
struct PixelBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    PixelBounds Intersect(const PixelBounds& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

enum class TintMode : uint8_t {
    None,      // white, opaque: texels pass unchanged
    Alpha,     // white with alpha below 1: one scale for all channels
    Channels,  // any colour
};

struct Shading {
    const RasterTexture* texture = nullptr;  // null: the tint alone is drawn
    Pixel tint = 0xFFFFFFFFu;                // premultiplied
    TintMode tintMode = TintMode::None;
    EffectKind effect = EffectKind::None;
    uint32_t fill256 = 0;  // FillPhase amount, 0..256
    bool bilinear = true;
};

// Texel coordinates of a rectangle in 16.16 fixed point at the centre of its first pixel
// (bounds.x0, bounds.y0), and their steps per pixel. With bilinear sampling they are already shifted
// by half a texel, so the integer part names the first of the two taps.
struct RectMapping {
    int32_t u0 = 0, du = 0, v0 = 0, dv = 0;
};

// Edge, texture and colour planes of a triangle over pixel coordinates.
struct TriangleSetup {
    struct Edge {
        double a = 0, b = 0;        // inside where a * (x - refX) + b * (y - refY) >= 0
        double refX = 0, refY = 0;  // an endpoint both triangles sharing this edge agree on
    };
    struct Plane {
        double dx = 0, dy = 0, c = 0;
        double At(double x, double y) const { return dx * x + dy * y + c; }
    };
    Edge edges[3];
    Plane u, v;            // texel units, half-texel shift included for bilinear sampling
    bool gouraud = false;  // vertex colours differ: interpolate them
    Plane channels[4];     // premultiplied r, g, b, a in 0..255 when gouraud
};

enum class PrimitiveKind : uint8_t { Rect, Triangle };

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Rect;
    PixelBounds bounds;  // the pixels it may touch, inside the target and its clip rect
    Shading shading;
    RectMapping rect;  // kind == Rect with a texture
    // kind == Rect: its texels as bilinear sampling reads them, one per pixel of `bounds`
    // (ResampledRects); null when they are sampled as it is drawn.
    const RasterTexture* resampled = nullptr;
    uint32_t triangleIndex = 0;  // kind == Triangle: into PrimitiveSet::triangles
};

struct PrimitiveSet {
    std::vector<Primitive> primitives;
    std::vector<TriangleSetup> triangles;

    void Clear() {
        primitives.clear();
        triangles.clear();
    }
};

}  // namespace engine::raster
