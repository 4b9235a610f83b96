// Pixel copies the GPU device derives from a texture, because SDL_RenderGeometry can only multiply
// a texel by the vertex colour. Each effect of DrawEffect.h is drawn as one or more passes over
// these copies (see EffectPasses.h). All work on straight-alpha RGBA8, top row first, as Texture.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class TextureVariant : uint8_t {
    Base,      // the texture itself, with transparent texels coloured like their neighbours
    Gray,      // luma in r, g and b (Rec. 601, the software renderer's weights)
    ChannelR,  // r copied into r, g and b: one term of the luma of a coloured tint
    ChannelG,
    ChannelB,
    White,  // white with the texture's alpha: the flash of "fill phase"
    Count,
};

// Luma weights out of 256, the same as the software renderer's grayscale.
inline constexpr uint32_t kLumaWeightR = 77, kLumaWeightG = 150, kLumaWeightB = 29;

uint8_t Luma(uint8_t r, uint8_t g, uint8_t b);

// Fully transparent texels take the alpha-weighted mean colour of their visible neighbours (alpha
// stays 0). GPU filtering blends straight colours, so without this the edges of art would darken
// toward the black usually stored under transparency; the software renderer filters premultiplied
// texels and never shows it.
void BleedTransparentTexels(std::vector<uint8_t>& rgba, int width, int height);

// The pixels of `variant` from a texture's pixels (already bled for Base).
std::vector<uint8_t> MakeVariant(const std::vector<uint8_t>& base, TextureVariant variant);

}  // namespace engine
