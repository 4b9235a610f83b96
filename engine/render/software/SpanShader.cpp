#include "engine/render/software/SpanShader.h"

#include <algorithm>
#include <cstring>

namespace engine::raster {
namespace {

int ClampIndex(int i, int maxIndex) { return i < 0 ? 0 : (i > maxIndex ? maxIndex : i); }

struct RowNearest {
    const Pixel* row;
    int32_t u, du;
    int maxX;
    explicit RowNearest(const SpanInput& in)
        : row(in.texture->row(ClampIndex(in.v >> 16, in.texture->height() - 1))),
          u(in.u),
          du(in.du),
          maxX(in.texture->width() - 1) {}
    Pixel Next() {
        const Pixel p = row[ClampIndex(u >> 16, maxX)];
        u += du;
        return p;
    }
};

struct RowBilinear {
    const Pixel* row0;
    const Pixel* row1;
    uint32_t fy;
    int32_t u, du;
    int maxX;
    explicit RowBilinear(const SpanInput& in)
        : row0(in.texture->row(ClampIndex(in.v >> 16, in.texture->height() - 1))),
          row1(in.texture->row(ClampIndex((in.v >> 16) + 1, in.texture->height() - 1))),
          fy((in.v >> 8) & 0xFF),
          u(in.u),
          du(in.du),
          maxX(in.texture->width() - 1) {}
    Pixel Next() {
        const int x = u >> 16;
        const uint32_t fx = (u >> 8) & 0xFF;
        const int x0 = ClampIndex(x, maxX), x1 = ClampIndex(x + 1, maxX);
        u += du;
        return Bilinear(row0[x0], row0[x1], row1[x0], row1[x1], fx, fy);
    }
};

struct PlaneNearest {
    const Pixel* texels;
    int stride, maxX, maxY;
    int32_t u, du, v, dv;
    explicit PlaneNearest(const SpanInput& in)
        : texels(in.texture->texels()),
          stride(in.texture->width()),
          maxX(in.texture->width() - 1),
          maxY(in.texture->height() - 1),
          u(in.u),
          du(in.du),
          v(in.v),
          dv(in.dv) {}
    Pixel Next() {
        const Pixel p = texels[ClampIndex(v >> 16, maxY) * stride + ClampIndex(u >> 16, maxX)];
        u += du;
        v += dv;
        return p;
    }
};

struct PlaneBilinear {
    const Pixel* texels;
    int stride, maxX, maxY;
    int32_t u, du, v, dv;
    explicit PlaneBilinear(const SpanInput& in)
        : texels(in.texture->texels()),
          stride(in.texture->width()),
          maxX(in.texture->width() - 1),
          maxY(in.texture->height() - 1),
          u(in.u),
          du(in.du),
          v(in.v),
          dv(in.dv) {}
    Pixel Next() {
        const int x = u >> 16, y = v >> 16;
        const uint32_t fx = (u >> 8) & 0xFF, fy = (v >> 8) & 0xFF;
        const Pixel* r0 = texels + ClampIndex(y, maxY) * stride;
        const Pixel* r1 = texels + ClampIndex(y + 1, maxY) * stride;
        const int x0 = ClampIndex(x, maxX), x1 = ClampIndex(x + 1, maxX);
        u += du;
        v += dv;
        return Bilinear(r0[x0], r0[x1], r1[x0], r1[x1], fx, fy);
    }
};

template <TintMode T, EffectKind E>
inline Pixel Shade(Pixel p, Pixel tint, uint32_t fill256) {
    if constexpr (T == TintMode::Alpha) p = ScalePixel(p, PixelAlpha(tint));
    if constexpr (T == TintMode::Channels) p = Modulate(p, tint);
    if constexpr (E == EffectKind::Grayscale) p = Grayscale(p);
    if constexpr (E == EffectKind::FillPhase) p = TowardWhite(p, fill256);
    return p;
}

template <class Sampler, TintMode T, EffectKind E>
void ShadeSpan(Pixel* dst, int count, const SpanInput& in) {
    Sampler sampler(in);
    for (int i = 0; i < count; ++i) {
        const Pixel p = Shade<T, E>(sampler.Next(), in.tint, in.fill256);
        dst[i] = Over(p, dst[i]);
    }
}

// Texels one for one onto pixels, untinted: the common UI case at reference resolution.
void CopySpan(Pixel* dst, int count, const SpanInput& in) {
    const Pixel* src = in.texture->row(ClampIndex(in.v >> 16, in.texture->height() - 1)) + (in.u >> 16);
    if (in.opaque) {
        std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(Pixel));
        return;
    }
    for (int i = 0; i < count; ++i) dst[i] = Over(src[i], dst[i]);
}

template <class Sampler, TintMode T>
SpanFunction ByEffect(EffectKind effect) {
    switch (effect) {
        case EffectKind::Grayscale: return &ShadeSpan<Sampler, T, EffectKind::Grayscale>;
        case EffectKind::FillPhase: return &ShadeSpan<Sampler, T, EffectKind::FillPhase>;
        case EffectKind::None: break;
    }
    return &ShadeSpan<Sampler, T, EffectKind::None>;
}

template <class Sampler>
SpanFunction ByTint(const Shading& shading) {
    switch (shading.tintMode) {
        case TintMode::Alpha: return ByEffect<Sampler, TintMode::Alpha>(shading.effect);
        case TintMode::Channels: return ByEffect<Sampler, TintMode::Channels>(shading.effect);
        case TintMode::None: break;
    }
    return ByEffect<Sampler, TintMode::None>(shading.effect);
}

}  // namespace

void FillSpan(Pixel* dst, int count, Pixel color) {
    const uint32_t a = PixelAlpha(color);
    if (a == 255) {
        std::fill(dst, dst + count, color);
        return;
    }
    if (a == 0) return;
    const uint32_t keep = 255 - a;
    for (int i = 0; i < count; ++i) dst[i] = color + ScalePixel(dst[i], keep);
}

SpanFunction SelectRowSpan(const Shading& shading, bool unitStep) {
    if (unitStep && shading.tintMode == TintMode::None && shading.effect == EffectKind::None) return &CopySpan;
    return shading.bilinear ? ByTint<RowBilinear>(shading) : ByTint<RowNearest>(shading);
}

SpanFunction SelectPlaneSpan(const Shading& shading) {
    return shading.bilinear ? ByTint<PlaneBilinear>(shading) : ByTint<PlaneNearest>(shading);
}

Pixel ShadeTexel(Pixel texel, Pixel tint, EffectKind effect, uint32_t fill256) {
    Pixel p = Modulate(texel, tint);
    if (effect == EffectKind::Grayscale) p = Grayscale(p);
    if (effect == EffectKind::FillPhase) p = TowardWhite(p, fill256);
    return p;
}

}  // namespace engine::raster
