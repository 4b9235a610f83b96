// Inner loops of the software renderer: shade a horizontal run of pixels and blend it over the
// buffer. One loop is chosen per primitive (sampler x tint x effect), so the per-pixel code carries
// no decisions that stay the same along the run.
#pragma once

#include <cstdint>

#include "engine/render/software/PixelMath.h"
#include "engine/render/software/RasterPrimitive.h"

namespace engine::raster {

struct SpanInput {
    const RasterTexture* texture = nullptr;
    int32_t u = 0, du = 0;  // 16.16 texel coordinates at the first pixel and steps per pixel
    int32_t v = 0, dv = 0;
    Pixel tint = 0xFFFFFFFFu;
    uint32_t fill256 = 0;
    bool opaque = false;  // every pixel of the run comes out opaque: store instead of blending
    // For SelectBlendedRowsSpan: the run's two texel rows, already blended across (BlendTexelRow).
    const uint64_t* top = nullptr;
    const uint64_t* bottom = nullptr;
};

using SpanFunction = void (*)(Pixel* dst, int count, const SpanInput& in);

// A run along a rectangle's row: v stays put. `unitStep` promises du is one texel with nearest
// sampling and every column in range, which allows a straight copy.
SpanFunction SelectRowSpan(const Shading& shading, bool unitStep);
// Shrunk art along a rectangle's rows (fewer pixels than texel columns read, as in a window smaller
// than the frame): the bilinear blend is separable, so each texel row the rectangle reads is blended
// across once for all the pixel rows that share it, and each pixel then only mixes its two rows.
// The pixels are the same as the one-pixel-at-a-time path gives.
bool ShrinksAlongRow(const SpanInput& in, int count);
// Texel row `row` (clamped) blended across at u, u + du, ... for `count` pixels, spread into lanes.
void BlendTexelRow(const RasterTexture& texture, int row, int32_t u, int32_t du, int count, uint64_t* out);
SpanFunction SelectBlendedRowsSpan(const Shading& shading);
// A run across a triangle: u and v both step.
SpanFunction SelectPlaneSpan(const Shading& shading);

// A constant premultiplied colour over the run.
void FillSpan(Pixel* dst, int count, Pixel color);

// The tint and effect applied to one sampled texel (the general case, used for Gouraud triangles).
Pixel ShadeTexel(Pixel texel, Pixel tint, EffectKind effect, uint32_t fill256);

}  // namespace engine::raster
