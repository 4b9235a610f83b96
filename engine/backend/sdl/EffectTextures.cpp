/*
 * Derives the altered pixel copies that effect passes draw with. BleedTransparentTexels recolours
 * invisible texels in place, and MakeVariant builds a gray, single-channel or white copy with the
 * alpha left as it was. Bleeding has to come first for the copies to inherit the bled colours.
 */
#include "engine/backend/sdl/EffectTextures.h"

#include <cstddef>

namespace engine {

// The weights sum to 256, so the shift divides by their total and adding 128 rounds to nearest.
// White stays 255.
uint8_t Luma(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>((r * kLumaWeightR + g * kLumaWeightG + b * kLumaWeightB + 128) >> 8);
}

void BleedTransparentTexels(std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return;
    const std::vector<uint8_t> source = rgba;
    auto at = [&](int x, int y) { return &source[(static_cast<size_t>(y) * width + x) * 4]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y)[3] != 0) continue;
            uint32_t sum[3] = {0, 0, 0}, weight = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const uint8_t* n = at(nx, ny);
                    // Weighting by alpha makes transparent neighbours, and the texel itself, count
                    // for nothing. Red 200 at alpha 255 and red 100 at alpha 85 give 59500 / 340 =
                    // 175.
                    for (int c = 0; c < 3; ++c) sum[c] += n[c] * n[3];
                    weight += n[3];
                }
            // Without a visible neighbour the stored colour stays, which also avoids dividing by
            // zero.
            if (weight == 0) continue;
            uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((sum[c] + weight / 2) / weight);
        }
    }
}

std::vector<uint8_t> MakeVariant(const std::vector<uint8_t>& base, TextureVariant variant) {
    std::vector<uint8_t> out = base;
    if (variant == TextureVariant::Base) return out;
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        // White keeps this value by falling to the default case.
        uint8_t v = 255;
        switch (variant) {
            case TextureVariant::Gray:
                v = Luma(out[i], out[i + 1], out[i + 2]);
                break;
            case TextureVariant::ChannelR:
                v = out[i];
                break;
            case TextureVariant::ChannelG:
                v = out[i + 1];
                break;
            case TextureVariant::ChannelB:
                v = out[i + 2];
                break;
            default:
                break;
        }
        out[i] = out[i + 1] = out[i + 2] = v;
    }
    return out;
}

}  // namespace engine
