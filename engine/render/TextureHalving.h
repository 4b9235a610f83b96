// Half-size copies of texture pixels, standing in for a mipmap level wherever a texture is shown at
// half its size or less: a quarter of the memory and of the texels to sample, and no aliasing from
// bilinear minification. Straight-alpha RGBA8, top row first, as Texture.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The texels of a width x height image at half the size in each dimension (rounded up), each the
// area-weighted mean of the texels it covers; colours are weighted by alpha so that transparent
// texels do not tint the edges. Empty when `rgba` holds fewer bytes than the size needs.
std::vector<uint8_t> HalveTexels(const std::vector<uint8_t>& rgba, int width, int height);
inline int HalvedSize(int size) {
    return (size + 1) / 2;
}

}  // namespace engine
