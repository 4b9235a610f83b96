/*
 * Draws one rectangle primitive into the pixel buffer, choosing the cheapest span function that
 * gives the right texels. An untextured rectangle is filled with its tint. A textured one gets its
 * start coordinates and an opacity answer for the window, then goes row by row through a shrunk
 * path, a resampled copy or a general span. Coordinates are derived from prim.bounds and not from
 * the window, so a rectangle drawn in several windows samples the same texels as one drawn whole.
 */
#include "engine/render/software/RectRasterizer.h"

#include <algorithm>

#include "engine/render/software/BlendedRowCache.h"
#include "engine/render/software/SpanShader.h"

namespace engine::raster {
namespace {

int32_t CoordAt(int32_t start, int32_t step, int offset) {
    // The product is taken in 64 bits because a large step times a wide offset can pass the 32-bit
    // range before the start is added.
    return static_cast<int32_t>(start + static_cast<int64_t>(step) * offset);
}

int32_t UAt(const Primitive& prim, int x) {
    return CoordAt(prim.rect.u0, prim.rect.du, x - prim.bounds.x0);
}
int32_t VAt(const Primitive& prim, int y) {
    return CoordAt(prim.rect.v0, prim.rect.dv, y - prim.bounds.y0);
}

// Neighbouring output rows often need the same texel rows, so those come from a cache of rows
// already blended along x. The span then only mixes two of them by the fraction in in.v.
void DrawShrunkRows(const Primitive& prim, const PixelBounds& window, SpanInput& in, Pixel* row, int stride) {
    const int count = window.x1 - window.x0;
    BlendedRowCache rows(in, count);
    const SpanFunction span = SelectBlendedRowsSpan(prim.shading);
    for (int y = window.y0; y < window.y1; ++y, row += stride) {
        in.v = VAt(prim, y);
        const int texelRow = in.v >> 16;
        in.top = rows.Row(texelRow);
        in.bottom = rows.Row(texelRow + 1);
        span(row, count, in);
    }
}

// The block holds the very texels DrawShrunkRows would blend, one per pixel: a unit-step copy.
void DrawResampledRows(const Primitive& prim, const PixelBounds& window, SpanInput& in, Pixel* row,
                       int stride) {
    const int count = window.x1 - window.x0;
    // Only the sampling changes. Tint and effect stay in the shading, since the block holds plain
    // texels.
    Shading unit = prim.shading;
    unit.bilinear = false;
    in.texture = prim.resampled;
    // Block column 0 belongs to bounds.x0: with bounds.x0 = 10 and window.x0 = 14, reading starts
    // at texel 4.
    in.u = (window.x0 - prim.bounds.x0) << 16;
    in.du = 1 << 16;
    const SpanFunction span = SelectRowSpan(unit, true);
    for (int y = window.y0; y < window.y1; ++y, row += stride) {
        in.v = (y - prim.bounds.y0) << 16;
        span(row, count, in);
    }
}

}  // namespace

// Coordinates are linear, so the first and last pixel of the window bound everything between them;
// min and max cover mirrored art with negative steps. The window must not be empty, and the result
// may reach outside the texture.
TexelRange RectTexelsRead(const Primitive& prim, const PixelBounds& window) {
    const int tap = prim.shading.bilinear ? 1 : 0;
    const int ua = UAt(prim, window.x0) >> 16, ub = UAt(prim, window.x1 - 1) >> 16;
    const int va = VAt(prim, window.y0) >> 16, vb = VAt(prim, window.y1 - 1) >> 16;
    return {std::min(ua, ub), std::min(va, vb), std::max(ua, ub) + tap, std::max(va, vb) + tap};
}

void DrawRectPrimitive(const Primitive& prim, Pixel* pixels, int stride, const PixelBounds& window) {
    const int count = window.x1 - window.x0;
    if (count <= 0) return;
    Pixel* row = pixels + static_cast<size_t>(window.y0) * stride + window.x0;
    const Shading& shading = prim.shading;

    if (!shading.texture) {
        for (int y = window.y0; y < window.y1; ++y, row += stride) FillSpan(row, count, shading.tint);
        return;
    }

    SpanInput in;
    in.texture = shading.texture;
    in.u = UAt(prim, window.x0);
    in.du = prim.rect.du;
    in.tint = shading.tint;
    in.fill256 = shading.fill256;

    const TexelRange texels = RectTexelsRead(prim, window);
    // The unit span does not clamp along the row, so both ends must lie inside the texture before
    // it may be chosen.
    const bool unitStep = !shading.bilinear && prim.rect.du == (1 << 16) && texels.x0 >= 0 &&
                          texels.x1 < shading.texture->width();
    // Lets the spans overwrite the target instead of blending with it. One texel or tint below 255
    // in the window rules that out.
    in.opaque = PixelAlpha(shading.tint) == 255 &&
                shading.texture->RegionOpaque(texels.x0, texels.y0, texels.x1, texels.y1);
    if (shading.bilinear && ShrinksAlongRow(in, count)) {
        if (prim.resampled)
            DrawResampledRows(prim, window, in, row, stride);
        else
            DrawShrunkRows(prim, window, in, row, stride);
        return;
    }
    const SpanFunction span = SelectRowSpan(shading, unitStep);

    for (int y = window.y0; y < window.y1; ++y, row += stride) {
        in.v = VAt(prim, y);
        span(row, count, in);
    }
}

}  // namespace engine::raster
