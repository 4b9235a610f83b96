// Pixel arithmetic of the software renderer. A pixel is one uint32_t holding premultiplied RGBA as
// r | g << 8 | b << 16 | a << 24. Multi-channel maths spreads the four channels over 16-bit lanes of
// a uint64_t, so one multiply scales all of them (no lane can carry into the next: 255 * 256 fits).
#pragma once

#include <cstdint>

namespace engine::raster {

using Pixel = uint32_t;

inline constexpr uint64_t kLaneMask = 0x00FF00FF00FF00FFull;
inline constexpr uint64_t kLaneHalf = 0x0080008000800080ull;

constexpr Pixel PackPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr uint32_t PixelAlpha(Pixel p) {
    return p >> 24;
}

constexpr uint64_t Spread(Pixel p) {
    uint64_t x = p;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & kLaneMask;
}

constexpr Pixel Gather(uint64_t x) {
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<Pixel>(x | (x >> 16));
}

// Each lane divided by 255, rounded; exact for lanes up to 255 * 255.
constexpr uint64_t LanesDiv255(uint64_t x) {
    x += kLaneHalf;
    return ((x + ((x >> 8) & kLaneMask)) >> 8) & kLaneMask;
}

constexpr uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Every channel times s / 255.
constexpr Pixel ScalePixel(Pixel p, uint32_t s) {
    return Gather(LanesDiv255(Spread(p) * s));
}

// Channel by channel product of two premultiplied colours.
constexpr Pixel Modulate(Pixel p, Pixel q) {
    return PackPixel(Mul255(p & 0xFF, q & 0xFF), Mul255((p >> 8) & 0xFF, (q >> 8) & 0xFF),
                     Mul255((p >> 16) & 0xFF, (q >> 16) & 0xFF), Mul255(p >> 24, q >> 24));
}

// Premultiplied "over": the source plus what the source lets through of the destination.
constexpr Pixel Over(Pixel src, Pixel dst) {
    const uint32_t a = PixelAlpha(src);
    if (a == 255) return src;
    if (a == 0) return dst;
    return src + ScalePixel(dst, 255 - a);
}

// Rec. 601 luma of the colour, alpha kept. Weights sum to 256, so luma never exceeds alpha.
constexpr Pixel Grayscale(Pixel p) {
    const uint32_t l = ((p & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + ((p >> 16) & 0xFF) * 29 + 128) >> 8;
    return PackPixel(l, l, l, PixelAlpha(p));
}

// Moves the colour toward white by f / 256 keeping alpha. Premultiplied white is (a, a, a, a), and
// the alpha lane moves by a - a = 0.
constexpr Pixel TowardWhite(Pixel p, uint32_t f256) {
    const uint64_t x = Spread(p);
    const uint64_t white = static_cast<uint64_t>(PixelAlpha(p)) * 0x0001000100010001ull;
    const uint64_t step = ((((white - x) * f256) + kLaneHalf) >> 8) & kLaneMask;
    return Gather(x + step);
}

// Two pixels spread into lanes mixed by f / 256 toward the second; one step of a bilinear blend.
constexpr uint64_t LerpLanes(uint64_t a, uint64_t b, uint64_t f) {
    return ((a * (256 - f) + b * f + kLaneHalf) >> 8) & kLaneMask;
}

// The last step of Bilinear: two texels already blended across (spread into lanes) mixed by fy.
constexpr Pixel MixBlendedRows(uint64_t top, uint64_t bottom, uint64_t fy) {
    return Gather(LerpLanes(top, bottom, fy));
}

// Weighted mix of four texels; fx, fy are the 8-bit fractions toward the second column and row.
constexpr Pixel Bilinear(Pixel t00, Pixel t10, Pixel t01, Pixel t11, uint32_t fx, uint32_t fy) {
    return MixBlendedRows(LerpLanes(Spread(t00), Spread(t10), fx), LerpLanes(Spread(t01), Spread(t11), fx),
                          fy);
}

// Straight-alpha RGBA8 bytes to a premultiplied pixel and back.
constexpr Pixel Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return PackPixel(Mul255(r, a), Mul255(g, a), Mul255(b, a), a);
}

inline void Unpremultiply(Pixel p, uint8_t out[4]) {
    const uint32_t a = PixelAlpha(p);
    out[3] = static_cast<uint8_t>(a);
    if (a == 255 || a == 0) {
        out[0] = static_cast<uint8_t>(a ? p & 0xFF : 0);
        out[1] = static_cast<uint8_t>(a ? (p >> 8) & 0xFF : 0);
        out[2] = static_cast<uint8_t>(a ? (p >> 16) & 0xFF : 0);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const uint32_t v = (p >> (8 * c)) & 0xFF;
        const uint32_t s = (v * 255 + a / 2) / a;
        out[c] = static_cast<uint8_t>(s > 255 ? 255 : s);
    }
}

}  // namespace engine::raster
