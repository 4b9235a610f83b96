/*
 * Paints small square pictures pixel by pixel from a function of position. Paint samples that
 * function over the unit square and wraps the RGBA bytes in a texture and a sprite, while the two
 * shape tests decide which colour a point gets. Since shapes are given in 0..1 units, the same
 * tests serve any picture size.
 */
#include "sdk/ads/NativeAdArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk {
namespace {

using Shader = std::function<engine::Color(float x, float y)>;  // x, y in 0..1, y down

// Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.96 gives 245.3,
// stored as 245.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

engine::SpritePtr Paint(const std::string& name, int size, const Shader& shade) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = size;
    texture->name = name;
    texture->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: with size 40 the first x is 0.0125 and the last 0.9875, so
            // the picture stays symmetric.
            engine::Color c = shade((x + 0.5f) / size, (y + 0.5f) / size);
            uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
        }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->name = name;
    sprite->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
    return sprite;
}

// Inside a square with corners rounded by `radius` (all in 0..1 units).
bool InRoundedSquare(float x, float y, float radius) {
    // dx and dy are how far the point lies beyond the inner square, 0 when within it. With radius
    // 0.22, (0.5, 0.02) gives dy 0.20 and is inside; the corner (0, 0) gives 0.22 on both axes and
    // is outside.
    float dx = std::max(std::abs(x - 0.5f) - (0.5f - radius), 0.0f);
    float dy = std::max(std::abs(y - 0.5f) - (0.5f - radius), 0.0f);
    return dx * dx + dy * dy <= radius * radius;
}

// A right-pointing triangle centred on (cx, cy) with half-height h.
bool InPlayMark(float x, float y, float cx, float cy, float h) {
    float left = cx - h * 0.8f, right = cx + h * 0.9f;
    if (x < left || x > right) return false;
    // The half-height shrinks linearly from h at the left edge to 0 at the tip.
    float halfAt = h * (right - x) / (right - left);
    return std::abs(y - cy) <= halfAt;
}

}  // namespace

engine::SpritePtr MakeNativeAdIcon(engine::Color color) {
    return Paint("NativeAdIcon", 128, [color](float x, float y) {
        if (!InRoundedSquare(x, y, 0.22f)) return engine::Color::Clear();
        if (InPlayMark(x, y, 0.5f, 0.5f, 0.24f)) return engine::Color::White();
        float shade = 1.0f - 0.25f * y;  // lighter at the top
        return engine::Color{color.r * shade, color.g * shade, color.b * shade, 1};
    });
}

engine::SpritePtr AdChoicesLogo() {
    // Painted on the first call and shared by all later ones, so a change made to this sprite
    // would show everywhere it is used.
    static const engine::SpritePtr kLogo = Paint("AdChoicesLogo", 40, [](float x, float y) {
        if (!InRoundedSquare(x, y, 0.2f)) return engine::Color::Clear();
        if (InPlayMark(x, y, 0.5f, 0.5f, 0.3f)) return engine::Color{0.0f, 0.6f, 0.85f, 1};
        return engine::Color{0.96f, 0.96f, 0.96f, 1};
    });
    return kLogo;
}

}  // namespace sdk
