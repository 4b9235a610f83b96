/*
 * Turns a run of texture coordinates into shaded pixels and blends them onto a row of the target.
 * A sampler yields premultiplied texels, a Shader applies tint and then effect, and ShadeSpan
 * joins the two and either overwrites or blends. Sampler, tint mode and effect are template
 * parameters, so the choice is made once by the Select functions and the pixel loops carry no
 * branches for it. Callers fetch a function pointer for a primitive and call it for each row with
 * a filled SpanInput.
 */
#include "engine/render/software/SpanShader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/render/software/PixelVector.h"

// Four-pixel vectors stay inside this file's inlined code (see PixelVector.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace engine::raster {
namespace {

// Coordinates outside the texture repeat its edge texel, which bilinear taps rely on when the
// half-texel shift puts the first tap at -1.
int ClampIndex(int i, int maxIndex) {
    return i < 0 ? 0 : (i > maxIndex ? maxIndex : i);
}

// Samplers hand out premultiplied texels one by one along the run; Next4 takes four at once where
// the texels lie side by side.

struct RowUnit {  // texels one for one, in range (checked by the caller)
    // Only the row is clamped here. The column is used as given and runs on for the whole span.
    const Pixel* src;
    RowUnit(const SpanInput& in, int)
        : src(in.texture->row(ClampIndex(in.v >> 16, in.texture->height() - 1)) + (in.u >> 16)) {}
    Pixel Next() { return *src++; }
    Pixels4 Next4() {
        const Pixels4 p = LoadPixels4(src);
        src += 4;
        return p;
    }
};

struct RowNearest {
    const Pixel* row;
    int32_t u, du;
    int maxX;
    RowNearest(const SpanInput& in, int)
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

// Bilinear along a row is separable: blend the two texel rows once per texel column the run
// touches, then each pixel only mixes two neighbouring columns. Magnified art (panels stretched
// over the screen) reads each column for many pixels, so this halves the work per pixel.
struct RowBilinear {
    // Bounds the scratch buffer. Suits accepts columnsRead up to 4093, and a run can touch three
    // columns more than that: one from its starting fraction and two for the taps at its ends.
    static constexpr int kMaxColumns = 4096;

    const uint64_t* columns;  // vertically blended texels, spread into lanes, from column `first`
    int32_t u, du;
    int first;

    RowBilinear(const SpanInput& in, int count) : u(in.u), du(in.du) {
        // The buffer is reused between spans to avoid an allocation per row. `columns` points into
        // it, so a second RowBilinear made on the same thread would invalidate the first.
        thread_local std::vector<uint64_t> blended;
        const RasterTexture& t = *in.texture;
        const int maxX = t.width() - 1, maxY = t.height() - 1;
        const int y = in.v >> 16;
        const uint64_t fy = (in.v >> 8) & 0xFF;
        const Pixel* row0 = t.row(ClampIndex(y, maxY));
        const Pixel* row1 = t.row(ClampIndex(y + 1, maxY));
        // With a negative du the last pixel has the smallest coordinate, hence the min and max
        // below.
        const int32_t uLast = static_cast<int32_t>(in.u + int64_t{in.du} * (count - 1));
        first = std::min(in.u, uLast) >> 16;
        // The extra column is the second tap of the last pixel. For u = 0x8000, du = 0x4000 and
        // four pixels, uLast is 0x14000, so columns 0 to 2 are blended: three columns for four
        // pixels.
        const int last = (std::max(in.u, uLast) >> 16) + 1;
        blended.resize(static_cast<size_t>(last - first + 1));
        for (int c = first; c <= last; ++c) {
            // Clamping while the buffer is filled lets Next and Next4 index it without any checks.
            const int x = ClampIndex(c, maxX);
            const uint64_t top = Spread(row0[x]), bottom = Spread(row1[x]);
            blended[c - first] = LerpLanes(top, bottom, fy);
        }
        columns = blended.data();
    }
    // Pays off only when pixels outnumber the columns (magnification); shrunk art (tiles) is
    // left to PlaneBilinear, which reads only what it needs.
    static bool Suits(const SpanInput& in, int count) {
        // For four pixels, a step of 0x4000 spans 0 whole columns and suits; a step of 0x20000
        // spans 6 and does not.
        const int64_t columnsRead = std::abs(int64_t{in.du} * (count - 1)) >> 16;
        return columnsRead + 2 < kMaxColumns && columnsRead < count;
    }
    Pixel Next() {
        const int i = (u >> 16) - first;
        const uint64_t fx = (u >> 8) & 0xFF;
        u += du;
        return Gather(LerpLanes(columns[i], columns[i + 1], fx));
    }
    Pixels4 Next4() {
        uint64_t left[4], right[4];
        uint16_t weight[16];
        // Coordinates advance one pixel at a time as in Next, and each weight is repeated over the
        // four channels of its pixel.
        for (int k = 0; k < 4; ++k) {
            const int i = (u >> 16) - first;
            const uint16_t fx = static_cast<uint16_t>((u >> 8) & 0xFF);
            left[k] = columns[i];
            right[k] = columns[i + 1];
            weight[4 * k] = weight[4 * k + 1] = weight[4 * k + 2] = weight[4 * k + 3] = fx;
            u += du;
        }
        Lanes16 l, r, w;
        std::memcpy(&l, left, sizeof l);
        std::memcpy(&r, right, sizeof r);
        std::memcpy(&w, weight, sizeof w);
        // The largest sum is 255 * 256 + 128 = 65408, which still fits a 16-bit lane. Adding 128
        // rounds: mixing 100 and 200 at weight 64 gives 32128 >> 8 = 125.
        return Narrow((l * (256 - w) + r * w + 128) >> 8);
    }
};

// Steps both u and v per pixel, so the run may cross the texture in any direction. Both indices
// are clamped for every texel.
struct PlaneNearest {
    const Pixel* texels;
    int stride, maxX, maxY;
    int32_t u, du, v, dv;
    PlaneNearest(const SpanInput& in, int)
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

// Reads four texels per pixel and keeps nothing between pixels, so its cost does not grow with the
// distance between samples.
struct PlaneBilinear {
    const Pixel* texels;
    int stride, maxX, maxY;
    int32_t u, du, v, dv;
    PlaneBilinear(const SpanInput& in, int)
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
        // Each tap is clamped by itself. At x = -1 both land on texel 0, so the fraction no longer
        // matters there.
        const int x0 = ClampIndex(x, maxX), x1 = ClampIndex(x + 1, maxX);
        u += du;
        v += dv;
        return Bilinear(r0[x0], r0[x1], r1[x0], r1[x1], fx, fy);
    }
};

// The horizontal blend is already done, with one entry per output pixel, so only the vertical mix
// remains. in.top and in.bottom must hold at least `count` entries starting at the span's first
// pixel; in.u and in.du are not read.
struct BlendedRows {
    const uint64_t* top;
    const uint64_t* bottom;
    uint64_t fy;
    int i = 0;
    BlendedRows(const SpanInput& in, int) : top(in.top), bottom(in.bottom), fy((in.v >> 8) & 0xFF) {}
    Pixel Next() {
        const Pixel p = MixBlendedRows(top[i], bottom[i], fy);
        ++i;
        return p;
    }
};

template <class Sampler>
Pixels4 NextFour(Sampler& s) {
    // A sampler without Next4 is stepped four times. The order matters because each Next call
    // moves the sampler on.
    if constexpr (requires { s.Next4(); })
        return s.Next4();
    else
        return Pixels4{s.Next(), s.Next(), s.Next(), s.Next()};  // braced lists evaluate in order
}

// Tint and effect, for one pixel or four; both give the same bits.
template <TintMode T, EffectKind E>
struct Shader {
    Pixel tint;
    uint16_t fill;
    Lanes16 tintLanes{};

    explicit Shader(const SpanInput& in) : tint(in.tint), fill(static_cast<uint16_t>(in.fill256)) {
        // Spreads the alpha over all four channels, as in 128 becoming 0x80808080, so Four can use
        // the same multiplication for both tint modes.
        if constexpr (T == TintMode::Alpha) tintLanes = Widen(SplatPixel(PixelAlpha(tint) * 0x01010101u));
        if constexpr (T == TintMode::Channels) tintLanes = Widen(SplatPixel(tint));
    }
    // Tint comes before effect, and Four must keep the same order or the tail pixels of a span
    // would differ from the rest.
    Pixel One(Pixel p) const {
        if constexpr (T == TintMode::Alpha) p = ScalePixel(p, PixelAlpha(tint));
        if constexpr (T == TintMode::Channels) p = Modulate(p, tint);
        if constexpr (E == EffectKind::Grayscale) p = Grayscale(p);
        if constexpr (E == EffectKind::FillPhase) p = TowardWhite(p, fill);
        return p;
    }
    Pixels4 Four(Pixels4 p) const {
        if constexpr (T != TintMode::None) p = Scale4(p, tintLanes);
        if constexpr (E == EffectKind::Grayscale)
            p = Pixels4{Grayscale(p[0]), Grayscale(p[1]), Grayscale(p[2]), Grayscale(p[3])};
        if constexpr (E == EffectKind::FillPhase) p = TowardWhite4(p, fill);
        return p;
    }
};

// Works in groups of four and finishes singly: ten pixels take two groups and two singles from the
// same sampler, which carries its position across. When in.opaque is set the target is never read,
// so the caller must have checked every texel of the run and the tint.
template <class Sampler, TintMode T, EffectKind E>
void ShadeSpan(Pixel* dst, int count, const SpanInput& in) {
    if constexpr (std::is_same_v<Sampler, RowBilinear>) {
        // PlaneBilinear also steps v by in.dv, so a row span needs in.dv to be 0 for this fallback
        // to stay on its row.
        if (!RowBilinear::Suits(in, count)) return ShadeSpan<PlaneBilinear, T, E>(dst, count, in);
    }
    Sampler sampler(in, count);
    const Shader<T, E> shader(in);
    int i = 0;
    if (in.opaque) {
        for (; i + 4 <= count; i += 4) StorePixels4(dst + i, shader.Four(NextFour(sampler)));
        for (; i < count; ++i) dst[i] = shader.One(sampler.Next());
        return;
    }
    for (; i + 4 <= count; i += 4)
        StorePixels4(dst + i, Over4(shader.Four(NextFour(sampler)), LoadPixels4(dst + i)));
    for (; i < count; ++i) dst[i] = Over(shader.One(sampler.Next()), dst[i]);
}

// Texels one for one onto pixels, untinted: the common UI case at reference resolution.
void CopySpan(Pixel* dst, int count, const SpanInput& in) {
    // The sampler is built only to find the address of the first texel.
    const Pixel* src = RowUnit(in, count).src;
    if (in.opaque) {
        std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(Pixel));
        return;
    }
    int i = 0;
    for (; i + 4 <= count; i += 4) StorePixels4(dst + i, Over4(LoadPixels4(src + i), LoadPixels4(dst + i)));
    for (; i < count; ++i) dst[i] = Over(src[i], dst[i]);
}

// Turns the runtime effect into a template argument. A value outside the listed cases ends up with
// no effect.
template <class Sampler, TintMode T>
SpanFunction ByEffect(EffectKind effect) {
    switch (effect) {
        case EffectKind::Grayscale:
            return &ShadeSpan<Sampler, T, EffectKind::Grayscale>;
        case EffectKind::FillPhase:
            return &ShadeSpan<Sampler, T, EffectKind::FillPhase>;
        case EffectKind::None:
            break;
    }
    return &ShadeSpan<Sampler, T, EffectKind::None>;
}

// First half of the choice, with the effect resolved inside it. Each sampler gets its own set of
// instantiated spans.
template <class Sampler>
SpanFunction ByTint(const Shading& shading) {
    switch (shading.tintMode) {
        case TintMode::Alpha:
            return ByEffect<Sampler, TintMode::Alpha>(shading.effect);
        case TintMode::Channels:
            return ByEffect<Sampler, TintMode::Channels>(shading.effect);
        case TintMode::None:
            break;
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
    // A fully transparent colour leaves the target as it is, so the blend is skipped.
    if (a == 0) return;
    const Pixels4 src = SplatPixel(color);
    int i = 0;
    for (; i + 4 <= count; i += 4) StorePixels4(dst + i, Over4(src, LoadPixels4(dst + i)));
    for (; i < count; ++i) dst[i] = Over(color, dst[i]);
}

// unitStep takes priority over shading.bilinear, so callers pass it only when texels map one to
// one and the whole run lies inside the texture.
SpanFunction SelectRowSpan(const Shading& shading, bool unitStep) {
    if (unitStep) {
        if (shading.tintMode == TintMode::None && shading.effect == EffectKind::None) return &CopySpan;
        return ByTint<RowUnit>(shading);
    }
    return shading.bilinear ? ByTint<RowBilinear>(shading) : ByTint<RowNearest>(shading);
}

// Asks the same question as ShadeSpan, so a true answer means the row span would fall back to four
// texel reads per pixel. Callers can then blend whole texel rows once and share them between
// output rows.
bool ShrinksAlongRow(const SpanInput& in, int count) {
    return !RowBilinear::Suits(in, count);
}

// Writes one horizontally blended value per output pixel, still spread into lanes for the vertical
// mix. Clamping the row lets callers ask for the row after the last one, which repeats the last.
void BlendTexelRow(const RasterTexture& texture, int row, int32_t u, int32_t du, int count, uint64_t* out) {
    const Pixel* texels = texture.row(ClampIndex(row, texture.height() - 1));
    const int maxX = texture.width() - 1;
    for (int i = 0; i < count; ++i, u += du) {
        const int x = u >> 16;
        const uint64_t fx = (u >> 8) & 0xFF;
        out[i] = LerpLanes(Spread(texels[ClampIndex(x, maxX)]), Spread(texels[ClampIndex(x + 1, maxX)]), fx);
    }
}

// The returned span reads in.top, in.bottom and in.v, so all three must be set again for every
// output row.
SpanFunction SelectBlendedRowsSpan(const Shading& shading) {
    return ByTint<BlendedRows>(shading);
}

SpanFunction SelectPlaneSpan(const Shading& shading) {
    return shading.bilinear ? ByTint<PlaneBilinear>(shading) : ByTint<PlaneNearest>(shading);
}

// Chooses the effect at run time for a single texel, with the tint applied first as in the spans.
Pixel ShadeTexel(Pixel texel, Pixel tint, EffectKind effect, uint32_t fill256) {
    Pixel p = Modulate(texel, tint);
    if (effect == EffectKind::Grayscale) p = Grayscale(p);
    if (effect == EffectKind::FillPhase) p = TowardWhite(p, fill256);
    return p;
}

}  // namespace engine::raster
