/*
 * Checks text from layout to pixels: a request goes through TextLayout, which uses a
 * TextRasterizer fed by a FontCache, and comes back as textured quads that a DrawList can draw.
 * The installed font differs between machines, so the tests compare sizes, positions and ink
 * rather than fixed glyph images. The fixture skips its tests when no regular font is found, while
 * the last test sets up that absence itself.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRasterizer.h"

namespace engine {
namespace {

class TextTest : public testing::Test {
  protected:
    // Skipping in SetUp also keeps the test body from running, so the tests below need no check of
    // their own.
    void SetUp() override {
        if (fonts.DefaultFontPath(FontWeight::Regular).empty()) GTEST_SKIP() << "no TrueType font installed";
    }

    TextLayoutRequest Request(std::string text, Rect rect) {
        TextLayoutRequest r;
        r.text = std::move(text);
        r.rect = rect;
        r.fontSize = 40;
        return r;
    }

    // Counts pixels that differ from the black background, inside and outside `rect`.
    static std::pair<int, int> InkInsideOutside(const test::Frame& f, const Rect& rect) {
        int inside = 0, outside = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                // The centre of the pixel decides which side it belongs to, the same rule that the
                // renderer uses for coverage.
                if (f.IsBackground(x, y, test::kBlack)) continue;
                (rect.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
            }
        return {inside, outside};
    }

    // The declaration order matters: the rasterizer is built from the fonts and the layout from
    // the rasterizer, so each must come after what it is given.
    FontCache fonts;
    TextRasterizer rasterizer{fonts};
    TextLayout layout{rasterizer};
};

TEST_F(TextTest, DrawsInkInsideItsRectAndNoneOutside) {
    const Rect rect{40, 60, 300, 80};
    TextLayoutRequest req = Request("Beat Stage 123", rect);
    req.fontSize = 30;
    const TextLayoutResult r = layout.Layout(req);
    ASSERT_TRUE(r.text.texture);
    EXPECT_TRUE(r.fits);
    DrawList list;
    list.AddText(r.text, {1, 1, 0, 1});
    const test::Frame f = test::Render(list, 400, 200);
    const auto [inside, outside] = InkInsideOutside(f, rect);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // The colour tints the white glyphs; fully covered pixels show it exactly.
    bool sawFullInk = false;
    // The loops cover exactly the rect, 40 to 340 by 60 to 140, and stop at the first pixel of
    // pure yellow.
    for (int y = 60; y < 140 && !sawFullInk; ++y)
        for (int x = 40; x < 340 && !sawFullInk; ++x)
            sawFullInk = f.At(x, y) == (test::Rgba{255, 255, 0, 255});
    EXPECT_TRUE(sawFullInk);
}

struct AnchorCase {
    TextAnchor anchor;
    float expectX, expectY;  // lower-left corner of the text quad, as fractions of the free space
};

TEST_F(TextTest, AnchorsPlaceTheBlockOnWholePixels) {
    // The fractional origin makes the whole-pixel checks below meaningful, since an unrounded quad
    // would usually land between pixels.
    const Rect rect{10.3f, 20.6f, 500, 300};
    const AnchorCase cases[] = {{TextAnchor::UpperLeft, 0, 1},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                {TextAnchor::LowerRight, 1, 0}, {TextAnchor::UpperRight, 1, 1},
                                {TextAnchor::LowerLeft, 0, 0},  {TextAnchor::MiddleLeft, 0, 0.5f}};
    for (const AnchorCase& c : cases) {
        TextLayoutRequest req = Request("Hi", rect);
        req.anchor = c.anchor;
        const TextQuad q = layout.Layout(req).text;
        ASSERT_TRUE(q.texture);
        // The free space is the rect's size less the quad's. Rounding to a whole pixel can move
        // the quad by up to half a pixel, hence the tolerance.
        EXPECT_NEAR(q.rect.x, rect.x + (rect.w - q.rect.w) * c.expectX, 0.5f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(q.rect.y, rect.y + (rect.h - q.rect.h) * c.expectY, 0.5f) << static_cast<int>(c.anchor);
        EXPECT_EQ(q.rect.x, std::round(q.rect.x));
        EXPECT_EQ(q.rect.y, std::round(q.rect.y));
    }
}

TEST_F(TextTest, WrappingBreaksBetweenWordsToStayInsideTheWidth) {
    TextLayoutRequest req = Request("tap the beats to the singers and sing along", {0, 0, 260, 600});
    req.wrap = false;
    const TextQuad oneLine = layout.Layout(req).text;
    req.wrap = true;
    const TextQuad wrapped = layout.Layout(req).text;
    ASSERT_TRUE(oneLine.texture && wrapped.texture);
    EXPECT_GT(oneLine.rect.w, 260);
    EXPECT_LE(wrapped.rect.w, 260);
    // The text must take at least three lines; the 4 pixels allow for a wrapped block slightly
    // shorter than three separate lines.
    EXPECT_GE(wrapped.rect.h, 3 * oneLine.rect.h - 4);
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    TextLayoutRequest req = Request("A rather long label for a small button", {0, 0, 200, 60});
    req.fontSize = 60;
    req.minFontSize = 8;
    req.bestFit = true;
    const TextLayoutResult shrunk = layout.Layout(req);
    ASSERT_TRUE(shrunk.text.texture);
    EXPECT_LT(shrunk.text.fontSize, 60);
    EXPECT_GE(shrunk.text.fontSize, 8);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_LE(shrunk.text.rect.w, 200);
    EXPECT_LE(shrunk.text.rect.h, 60);

    // One size up would not have fitted: best fit picks the largest that does.
    TextRun bigger{fonts.DefaultFontPath(FontWeight::Regular), static_cast<int>(shrunk.text.fontSize) + 1,
                   req.text, 200};
    const TextMetrics m = rasterizer.Measure(bigger);
    // Exceeding one dimension is enough, since text has to fit in both.
    EXPECT_TRUE(m.width > 200 || m.height > 60);

    req.rect = {0, 0, 2000, 600};
    // With room to spare the size stays at the requested 60: best fit shrinks text but does not
    // enlarge it.
    EXPECT_EQ(layout.Layout(req).text.fontSize, 60);

    req.rect = {0, 0, 20, 5};  // hopeless: stops at the minimum and says so
    const TextLayoutResult tiny = layout.Layout(req);
    EXPECT_EQ(tiny.text.fontSize, 8);
    EXPECT_FALSE(tiny.fits);
}

TEST_F(TextTest, SameTextIsRasterisedOnce) {
    TextRun run{fonts.DefaultFontPath(FontWeight::Bold), 30, "Score: 10"};
    const auto first = rasterizer.Rasterize(run);
    EXPECT_EQ(rasterizer.Rasterize(run), first);
    run.text = "Score: 20";
    EXPECT_NE(rasterizer.Rasterize(run), first);
    // Three calls leave two entries, one for each distinct text.
    EXPECT_EQ(rasterizer.cachedCount(), 2u);
}

TEST_F(TextTest, OutlineLayerSurroundsTheText) {
    TextLayoutRequest req = Request("Go!", {0, 0, 200, 100});
    req.outline = 3;
    const TextLayoutResult r = layout.Layout(req);
    ASSERT_TRUE(r.text.texture && r.outline.texture);
    EXPECT_GT(r.outline.rect.w, r.text.rect.w);
    // The outline reaches 3 pixels past the text on each side, so its left edge moves by that
    // amount while the centres stay together.
    EXPECT_NEAR(r.outline.rect.x, r.text.rect.x - 3, 0.01f);
    EXPECT_NEAR(r.outline.rect.center().x, r.text.rect.center().x, 1.0f);
}

TEST(TextWithoutFontTest, MissingFontLogsOnceAndDrawsNothing) {
    // The capture is created before the layouts run, so that it sees the messages they log.
    log::Capture capture;
    FontCache fonts;
    fonts.SetCandidates(FontWeight::Regular, {"/nonexistent/a.ttf"});
    fonts.SetCandidates(FontWeight::Bold, {"/nonexistent/b.ttf"});
    TextRasterizer rasterizer(fonts);
    TextLayout layout(rasterizer);
    TextLayoutRequest req;
    req.text = "hello";
    req.rect = {0, 0, 100, 50};
    const TextLayoutResult r = layout.Layout(req);
    req.weight = FontWeight::Bold;
    layout.Layout(req);
    EXPECT_FALSE(r.text.texture);
    EXPECT_TRUE(capture.Contains("RENDER: no TrueType font found"));
    // The first and last occurrence are at the same place, so the message was logged once even
    // though both weights were requested.
    EXPECT_EQ(capture.text().find("no TrueType"), capture.text().rfind("no TrueType"));

    DrawList list;
    // The quad has no texture here, and adding it must leave the frame untouched.
    list.AddText(r.text, Color::White());
    const test::Frame f = test::Render(list, 100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_TRUE(f.IsBackground(x, y, test::kBlack));

    // Asking for the file directly returns null and logs a different message, one that names the
    // path.
    EXPECT_EQ(fonts.Get("/nonexistent/a.ttf", 20), nullptr);
    EXPECT_TRUE(capture.Contains("RENDER: cannot open font /nonexistent/a.ttf"));
}

}  // namespace
}  // namespace engine
