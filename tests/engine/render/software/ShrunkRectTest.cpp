// Shrunk rectangles (a window smaller than the frame) are drawn by blending each texel row once, or
// from a block sampled once for a rectangle that stays put. Both must give the pixels of blending
// each pixel on its own, whatever the tint, effect, direction or part of the rectangle drawn.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/software/RectRasterizer.h"
#include "engine/render/software/ResampledRects.h"
#include "engine/render/software/SpanShader.h"

namespace engine::raster {
namespace {

constexpr int kTexW = 37, kTexH = 29;

RasterTexture PatternTexture(bool translucent) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kTexW) * kTexH * 4);
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kTexW + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<uint8_t>(x * 13 ^ y * 5);
            p[2] = static_cast<uint8_t>((x + y) * 11);
            p[3] = translucent ? static_cast<uint8_t>((x * 29 + y * 17) % 256) : 255;
        }
    return RasterTexture(rgba.data(), rgba.size(), kTexW, kTexH);
}

// Each pixel's texels blended on their own: the span loop the renderer used for shrunk rows before.
std::vector<Pixel> OnePixelAtATime(const Primitive& prim, const PixelBounds& window, int stride,
                                   std::vector<Pixel> pixels) {
    SpanInput in;
    in.texture = prim.shading.texture;
    in.du = prim.rect.du;
    in.tint = prim.shading.tint;
    in.fill256 = prim.shading.fill256;
    const SpanFunction span = SelectRowSpan(prim.shading, false);
    for (int y = window.y0; y < window.y1; ++y) {
        in.u = static_cast<int32_t>(prim.rect.u0 + int64_t{prim.rect.du} * (window.x0 - prim.bounds.x0));
        in.v = static_cast<int32_t>(prim.rect.v0 + int64_t{prim.rect.dv} * (y - prim.bounds.y0));
        span(pixels.data() + static_cast<size_t>(y) * stride + window.x0, window.x1 - window.x0, in);
    }
    return pixels;
}

TEST(ShrunkRect, BlendedRowsAndSampledBlocksGiveThePixelsOfBlendingEachPixel) {
    struct Case {
        const char* name;
        bool translucent;
        Pixel tint;
        TintMode tintMode;
        EffectKind effect;
        int32_t u0, du, v0, dv;
        PixelBounds window;  // inside the bounds below
    };
    const int32_t k = 1 << 16;
    const Case cases[] = {
        {"opaque, untinted",
         false,
         0xFFFFFFFFu,
         TintMode::None,
         EffectKind::None,
         k / 3,
         k * 5 / 4,
         k / 7,
         k * 5 / 4,
         {0, 0, 24, 20}},
        {"translucent over the buffer",
         true,
         0xFFFFFFFFu,
         TintMode::None,
         EffectKind::None,
         k / 2,
         k * 3 / 2,
         k / 5,
         k * 13 / 10,
         {0, 0, 24, 20}},
        {"tinted alpha",
         true,
         0x80808080u,
         TintMode::Alpha,
         EffectKind::None,
         0,
         k * 5 / 4,
         0,
         k * 5 / 4,
         {0, 0, 24, 20}},
        {"tinted colour, grayscale",
         false,
         0xFF4080C0u,
         TintMode::Channels,
         EffectKind::Grayscale,
         k / 9,
         k * 5 / 4,
         k / 3,
         k * 5 / 4,
         {0, 0, 24, 20}},
        {"mirrored both ways",
         true,
         0xFFFFFFFFu,
         TintMode::None,
         EffectKind::None,
         36 * k,
         -k * 5 / 4,
         28 * k,
         -k * 5 / 4,
         {0, 0, 24, 20}},
        {"a piece in the middle",
         true,
         0xFFFFFFFFu,
         TintMode::None,
         EffectKind::FillPhase,
         k / 4,
         k * 3 / 2,
         k / 4,
         k * 3 / 2,
         {7, 5, 19, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RasterTexture texture = PatternTexture(c.translucent);
        Primitive prim;
        prim.kind = PrimitiveKind::Rect;
        prim.bounds = {0, 0, 24, 20};
        prim.shading.texture = &texture;
        prim.shading.tint = c.tint;
        prim.shading.tintMode = c.tintMode;
        prim.shading.effect = c.effect;
        prim.shading.fill256 = 96;
        prim.rect = {c.u0, c.du, c.v0, c.dv};

        constexpr int kStride = 30;
        const std::vector<Pixel> under(kStride * 24, 0xFF204060u);
        const std::vector<Pixel> expected = OnePixelAtATime(prim, c.window, kStride, under);

        std::vector<Pixel> blended = under;
        DrawRectPrimitive(prim, blended.data(), kStride, c.window);
        EXPECT_EQ(blended, expected) << "rows blended once";

        const RasterTexture block = ResampleRect(prim);
        prim.resampled = &block;
        std::vector<Pixel> copied = under;
        DrawRectPrimitive(prim, copied.data(), kStride, c.window);
        EXPECT_EQ(copied, expected) << "from the sampled block";
    }
}

TEST(ShrunkRect, ABlockIsMadeForARectangleDrawnTwiceRunningAndGoesWhenItIsNot) {
    const RasterTexture texture = PatternTexture(false);
    Primitive prim;
    prim.bounds = {0, 0, 10, 8};
    prim.shading.texture = &texture;
    prim.rect = {0, 5 << 14, 0, 5 << 14};
    Primitive moved = prim;
    moved.rect.u0 += 1 << 12;  // a quarter pixel along: other texels

    ResampledRects rects(200);
    EXPECT_EQ(rects.Find(prim, 1, 0, 1), nullptr);  // first seen
    EXPECT_NE(rects.Find(prim, 1, 0, 2), nullptr);  // drawn again: sampled
    EXPECT_EQ(rects.Find(prim, 1, 1, 2), nullptr);  // a new revision is another picture
    EXPECT_EQ(rects.Find(moved, 1, 0, 2), nullptr);
    rects.EndFrame(2);
    EXPECT_EQ(rects.blocks(), 1u);
    EXPECT_EQ(rects.texels(), 80u);

    rects.EndFrame(3);  // frame 3 did not draw it
    EXPECT_EQ(rects.blocks(), 0u);
    EXPECT_EQ(rects.texels(), 0u);
    EXPECT_EQ(rects.Find(prim, 1, 0, 4), nullptr);  // back after a gap: seen anew

    Primitive large = prim;
    large.bounds = {0, 0, 20, 20};  // 400 texels, over the cap of 200
    EXPECT_EQ(rects.Find(large, 2, 0, 4), nullptr);
    EXPECT_EQ(rects.Find(large, 2, 0, 5), nullptr);
    EXPECT_EQ(rects.texels(), 0u);
}

}  // namespace
}  // namespace engine::raster
