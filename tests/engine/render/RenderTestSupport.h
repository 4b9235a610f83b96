// Helpers for drawing tests: small synthetic textures and a frame whose pixels are read back in
// target coordinates (origin bottom-left), the same convention the draw list uses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::test {

// Channels are plain ints, so that differences can go below zero in Near. The stream operator lets
// GoogleTest print readable colours on failure.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Each channel is checked on its own, so the differences do not add up; a tolerance of 0 means
// equality.
inline bool Near(const Rgba& x, const Rgba& y, int tolerance) {
    return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance &&
           std::abs(x.b - y.b) <= tolerance && std::abs(x.a - y.a) <= tolerance;
}

// Going through a predicate makes a failure print both colours and the tolerance.
#define EXPECT_RGBA_NEAR(actual, expected, tolerance) \
    EXPECT_PRED3(::engine::test::Near, actual, expected, tolerance)

// Texel (x, y) with y counted from the top row, as the texture stores it.
inline std::shared_ptr<Texture> MakeTexture(int w, int h, const std::function<Rgba(int x, int y)>& texel) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // The cast comes first, so the whole product is computed as size_t and not as int.
    t->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = texel(x, y);
            // Four bytes per texel, row by row: in a texture 8 wide, texel (2, 1) starts at byte
            // 40.
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The cast keeps the low 8 bits, so a channel of 256 would turn into 0. Texel
            // functions should stay within 0 to 255.
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = static_cast<uint8_t>(c.a);
        }
    return t;
}

inline std::shared_ptr<Texture> SolidTexture(int w, int h, Rgba c) {
    return MakeTexture(w, h, [c](int, int) { return c; });
}

inline Sprite WholeSprite(std::shared_ptr<Texture> texture, float pixelsPerUnit = 1) {
    Sprite s;
    // The size has to be read before the pointer is moved away on the next line. The texture must
    // not be null.
    s.rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

// One rendered frame, read back.
class Frame {
  public:
    Frame(int w, int h, std::vector<uint8_t> rgba) : w_(w), h_(h), rgba_(std::move(rgba)) {}

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint8_t>& bytes() const { return rgba_; }

    // Pixel (x, y) in target coordinates: y = 0 is the bottom row.
    Rgba At(int x, int y) const {
        // Rows are stored from the top, so y is flipped: in a frame 48 high, y = 0 reads row 47.
        // Nothing checks the range, so x and y must lie inside the frame.
        const uint8_t* p = &rgba_[(static_cast<size_t>(h_ - 1 - y) * w_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool IsBackground(int x, int y, Rgba background) const { return At(x, y) == background; }

  private:
    int w_, h_;
    std::vector<uint8_t> rgba_;
};

// Takes the caller's renderer, so a test can draw several frames with the same one. The pixels are
// read after EndFrame, when the submitted list has been drawn.
inline Frame Render(SoftwareRenderer& renderer, const DrawList& list, int w, int h,
                    Color clear = Color::Black()) {
    renderer.BeginFrame(w, h, clear);
    renderer.Submit(list);
    renderer.EndFrame();
    std::vector<uint8_t> rgba;
    renderer.ReadPixels(rgba);
    return Frame(w, h, std::move(rgba));
}

inline Frame Render(const DrawList& list, int w, int h, Color clear = Color::Black()) {
    // A new renderer on each call, so nothing carries over from an earlier frame, and one thread
    // keeps the work in a fixed order.
    SoftwareRenderer renderer({.threads = 1});
    return Render(renderer, list, w, h, clear);
}

inline constexpr Rgba kBlack{0, 0, 0, 255};

}  // namespace engine::test
