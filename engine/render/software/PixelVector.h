// Four pixels at a time for the span loops, written with GCC/Clang vector extensions so that the same
// code becomes SSE2 or AVX2 on x86 and NEON on ARM. Channels are widened to 16-bit lanes for the
// arithmetic; every formula matches its one-pixel twin in PixelMath.h exactly.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/render/software/PixelMath.h"

// Passing 32-byte vectors by value is fine here: these helpers are inlined, never called across an
// ABI boundary.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace engine::raster {

using Pixels4 = uint32_t __attribute__((vector_size(16)));  // four packed pixels
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Lanes16 = uint16_t __attribute__((vector_size(32)));  // four pixels, one 16-bit lane per channel

inline Pixels4 LoadPixels4(const Pixel* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StorePixels4(Pixel* p, Pixels4 v) {
    std::memcpy(p, &v, sizeof v);
}

inline Lanes16 Widen(Pixels4 p) {
    return __builtin_convertvector(std::bit_cast<Bytes16>(p), Lanes16);
}

inline Pixels4 Narrow(Lanes16 x) {
    return std::bit_cast<Pixels4>(__builtin_convertvector(x, Bytes16));
}

// Each pixel's alpha copied into all four of its channels.
inline Pixels4 AlphaEverywhere(Pixels4 p) {
    Pixels4 a = p >> 24;
    a |= a << 8;
    return a | (a << 16);
}

// Each lane divided by 255, rounded; exact for lanes up to 255 * 255.
inline Lanes16 Div255(Lanes16 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline Pixels4 SplatPixel(Pixel p) {
    return Pixels4{p, p, p, p};
}

// Premultiplied "over" for four pixels; exact for alpha 0 and 255 as well, so no branches.
inline Pixels4 Over4(Pixels4 src, Pixels4 dst) {
    const Lanes16 keep = 255 - Widen(AlphaEverywhere(src));
    return src + Narrow(Div255(Widen(dst) * keep));
}

inline Pixels4 Scale4(Pixels4 p, Lanes16 factor) {
    return Narrow(Div255(Widen(p) * factor));
}

// Colour toward white by f / 256, alpha kept (its lane moves by a - a = 0).
inline Pixels4 TowardWhite4(Pixels4 p, uint16_t f256) {
    const Lanes16 x = Widen(p);
    const Lanes16 step = ((Widen(AlphaEverywhere(p)) - x) * f256 + 128) >> 8;
    return Narrow(x + step);
}

}  // namespace engine::raster

#pragma GCC diagnostic pop
