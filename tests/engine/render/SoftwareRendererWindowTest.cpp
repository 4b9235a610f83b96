// The software renderer as a window draws with it: scaled to the window's pixels, and over the frame
// it keeps, drawing again only the damaged areas. A partial frame that differs in any pixel from a
// whole one leaves stale art on screen, so the tests compare them pixel for pixel.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/software/PixelMath.h"

namespace engine {
namespace {

using test::Rgba;

constexpr int kW = 100, kH = 150;

std::vector<uint32_t> PixelsOf(const SoftwareRenderer& r) {
    return {r.pixels(), r.pixels() + static_cast<size_t>(r.pixelWidth()) * r.pixelHeight()};
}

uint32_t PixelAt(const SoftwareRenderer& r, int x, int y) {
    return r.pixels()[static_cast<size_t>(y) * r.pixelWidth() + x];
}

void DrawWhole(SoftwareRenderer& r, const DrawList& list) {
    r.BeginFrame(kW, kH, {0.1f, 0.2f, 0.3f, 1});
    r.Submit(list);
    r.EndFrame();
}

bool InChangedAreas(const SoftwareRenderer& r, int x, int y) {
    for (const PixelArea& a : r.changedAreas())
        if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) return true;
    return false;
}

// An opaque-centred, translucent-rimmed picture, so hidden parts and blending both matter.
std::shared_ptr<Texture> Art() {
    return test::MakeTexture(16, 16, [](int x, int y) {
        const bool rim = x < 2 || y < 2 || x > 13 || y > 13;
        return Rgba{x * 16, y * 16, 200, rim ? 100 : 255};
    });
}

struct PartialCase {
    const char* what;
    std::function<void(DrawList&, const Sprite&, bool after)> scene;
    std::optional<std::vector<Rect>> areas;  // none: the damage between the two frames
};

TEST(SoftwareRendererWindowTest, PartialFrameOverTheKeptFrameEqualsAWholeFrame) {
    const Sprite art = test::WholeSprite(Art());
    // Another texture, so that its image does not join the moving ones in one command.
    const Sprite panel = test::WholeSprite(Art());
    auto backdrop = [&](DrawList& l) {
        l.AddSolidRect({0, 0, kW, kH}, {0.3f, 0.3f, 0.3f, 1});
        l.AddImage(Rect{5, 5, 90, 60}, &panel, Color::White());
    };
    const PartialCase cases[] = {
        {"a moved opaque sprite",
         [&](DrawList& l, const Sprite& s, bool after) {
             backdrop(l);
             l.AddImage(Rect{after ? 26.5f : 20.0f, after ? 33.25f : 30.0f, 30, 30}, &s, Color::White());
         },
         std::nullopt},
        {"a translucent sprite moving over another",
         [&](DrawList& l, const Sprite& s, bool after) {
             backdrop(l);
             l.AddImage(Rect{30, 70, 40, 40}, &s, Color::White());
             l.AddImage(Rect{after ? 45.0f : 25.0f, 80, 30, 30}, &s, {1, 0.5f, 0.5f, 0.5f});
         },
         std::nullopt},
        {"two overlapping areas",
         [&](DrawList& l, const Sprite& s, bool after) {
             backdrop(l);
             // Each changes inside one area; both change where the areas overlap.
             l.AddSolidRect({12, 12, 36, 36}, after ? Color{0, 1, 0, 0.7f} : Color{1, 0, 0, 0.7f});
             l.AddImage(Rect{32, 32, 40, 40}, &s, {1, 1, 1, after ? 0.5f : 0.8f});
         },
         std::vector<Rect>{{10, 10, 40, 40}, {30, 30, 45, 45}}},
        {"an area past the buffer's edges, over the clear colour",
         [&](DrawList& l, const Sprite& s, bool after) {
             l.AddImage(Rect{after ? 80.0f : -10.0f, after ? 130.0f : -10.0f, 40, 40}, &s, Color::White());
         },
         std::vector<Rect>{{-20, -20, 70, 70}, {70, 120, 60, 60}}},
        {"a clipped command",
         [&](DrawList& l, const Sprite& s, bool after) {
             backdrop(l);
             l.PushClip({30, 40, 35, 35});
             l.AddSprite(Affine2D::TRS({after ? 55.0f : 40.0f, 55}, after ? 30.0f : 10.0f, {2, 2}), s,
                         Color::White());
             l.PopClip();
         },
         std::nullopt},
    };
    for (const float scale : {1.0f, 0.4f}) {
        const int pw = static_cast<int>(kW * scale + 0.5f), ph = static_cast<int>(kH * scale + 0.5f);
        for (const PartialCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << scale << "x");
            DrawList before, after;
            c.scene(before, art, false);
            c.scene(after, art, true);
            SoftwareRenderer kept({.threads = 3}), whole({.threads = 1});
            kept.SetPixelSize(pw, ph);
            whole.SetPixelSize(pw, ph);
            DrawWhole(kept, before);
            const std::vector<uint32_t> old = PixelsOf(kept);

            // There and back: the frame stays whole after a partial one.
            for (const bool forth : {true, false}) {
                const DrawList& from = forth ? before : after;
                const DrawList& to = forth ? after : before;
                const std::optional<std::vector<Rect>> damage =
                    c.areas ? c.areas : DamagedAreas(from, to, kW, kH);
                ASSERT_TRUE(damage && !damage->empty());
                ASSERT_TRUE(kept.BeginPartialFrame(kW, kH, {0.1f, 0.2f, 0.3f, 1}, *damage));
                kept.Submit(to);
                kept.EndFrame();
                DrawWhole(whole, to);
                EXPECT_TRUE(PixelsOf(kept) == PixelsOf(whole));

                const std::vector<uint32_t> now = PixelsOf(kept);
                int changedOutside = 0;
                for (int y = 0; y < ph; ++y)
                    for (int x = 0; x < pw; ++x) {
                        const size_t i = static_cast<size_t>(y) * pw + x;
                        if (forth && now[i] != old[i] && !InChangedAreas(kept, x, y)) ++changedOutside;
                    }
                EXPECT_EQ(changedOutside, 0) << "pixels written outside changedAreas()";
            }
        }
    }
}

TEST(SoftwareRendererWindowTest, PartialFrameNeedsAKeptWholeFrameOfTheSameSizes) {
    DrawList list;
    list.AddSolidRect({10, 10, 20, 20}, {1, 0, 0, 1});
    const std::vector<Rect> areas{{0, 0, 30, 30}};
    SoftwareRenderer r({.threads = 2});
    EXPECT_FALSE(r.BeginPartialFrame(kW, kH, Color::Black(), areas)) << "before any frame";

    r.SetPixelSize(40, 60);
    DrawWhole(r, list);
    EXPECT_FALSE(r.BeginPartialFrame(kW, kH + 10, Color::Black(), areas)) << "a new frame size";
    r.SetPixelSize(50, 75);
    EXPECT_FALSE(r.BeginPartialFrame(kW, kH, Color::Black(), areas)) << "a new pixel size";
    r.SetPixelSize(40, 60);
    EXPECT_TRUE(r.BeginPartialFrame(kW, kH, Color::Black(), areas));
    r.Submit(list);
    r.EndFrame();

    // Nothing damaged: nothing drawn or to copy, and the frame is kept as it was.
    const std::vector<uint32_t> kept = PixelsOf(r);
    ASSERT_TRUE(r.BeginPartialFrame(kW, kH, {0, 1, 0, 1}, {}));
    r.Submit(list);
    r.EndFrame();
    EXPECT_TRUE(r.changedAreas().empty());
    EXPECT_TRUE(PixelsOf(r) == kept);

    r.BeginFrame(kW, kH, Color::Black());  // begun, not ended: the pixels are no longer a whole frame
    EXPECT_FALSE(r.BeginPartialFrame(kW, kH, Color::Black(), areas));
    r.EndFrame();
    ASSERT_EQ(r.changedAreas().size(), 1u);
    EXPECT_EQ(r.changedAreas()[0].w, 40);
    EXPECT_EQ(r.changedAreas()[0].h, 60);
}

TEST(SoftwareRendererWindowTest, ScaledRectLandsOnThePixelsItsCentresCover) {
    struct Case {
        int pixelWidth, pixelHeight;
        int x0, x1, y0, y1;  // expected pixel columns and rows (top first), half-open
    };
    // The rect {10, 10, 20, 20} of a 100 x 100 frame.
    const Case cases[] = {
        {40, 40, 4, 12, 28, 36},  // 0.4x: left 4.0, right 12.0, top (100 - 30) * 0.4 = 28
        {50, 50, 5, 15, 35, 45},
        {50, 30, 5, 15, 21, 27},  // axes scale apart
    };
    DrawList list;
    list.AddSolidRect({10, 10, 20, 20}, {1, 0, 0, 1});
    const uint32_t red = raster::PackPixel(255, 0, 0, 255), black = raster::PackPixel(0, 0, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelWidth << " x " << c.pixelHeight);
        SoftwareRenderer r({.threads = 1});
        r.SetPixelSize(c.pixelWidth, c.pixelHeight);
        r.BeginFrame(100, 100, Color::Black());
        r.Submit(list);
        r.EndFrame();
        ASSERT_EQ(r.pixelWidth(), c.pixelWidth);
        ASSERT_EQ(r.pixelHeight(), c.pixelHeight);
        for (int y = 0; y < c.pixelHeight; ++y)
            for (int x = 0; x < c.pixelWidth; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(PixelAt(r, x, y), inside ? red : black) << x << "," << y;
            }
        // Read back at the frame's own size.
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(r.ReadPixels(rgba));
        const test::Frame f(100, 100, rgba);
        EXPECT_EQ(f.At(20, 20), (Rgba{255, 0, 0, 255}));
        EXPECT_EQ(f.At(5, 5), test::kBlack);
        EXPECT_EQ(f.At(35, 20), test::kBlack);
    }
}

TEST(SoftwareRendererWindowTest, HalfSizeCopiesAreSampledAtHalfTheSizeOrLess) {
    // A one-texel checker: its half-size copy is a single grey texel.
    const Sprite checker = test::WholeSprite(test::MakeTexture(2, 2, [](int x, int y) {
        return (x + y) % 2 ? test::kBlack : Rgba{255, 255, 255, 255};
    }));
    DrawList list;
    list.AddImage(Rect{0, 0, 100, 100}, &checker, Color::White());
    struct Case {
        int pixelWidth, pixelHeight;
        bool half;
    };
    // One renderer throughout: crossing 0.5 either way remakes the copies.
    const Case cases[] = {
        {40, 40, true}, {60, 60, false}, {50, 50, true}, {40, 60, false}, {100, 100, false}};
    SoftwareRenderer r({.threads = 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelWidth << " x " << c.pixelHeight);
        r.SetPixelSize(c.pixelWidth, c.pixelHeight);
        r.BeginFrame(100, 100, Color::Black());
        r.Submit(list);
        r.EndFrame();
        // The top-left pixel: the white texel at full size, grey from the half-size copy.
        const uint32_t red = PixelAt(r, 0, 0) & 0xFF;
        if (c.half)
            EXPECT_NEAR(red, 128, 2);
        else
            EXPECT_GE(red, 200u);
    }
}

}  // namespace
}  // namespace engine
