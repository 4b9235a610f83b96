/*
 * Records small scenes into a DrawList, renders them on the CPU and compares the pixels read back
 * with values worked out by hand. Most tests go through test::Render, which returns a Frame whose
 * At(x, y) counts y upwards from the bottom; tests about state kept between frames hold on to one
 * SoftwareRenderer and pass it in. The last test spells out the underlying order: BeginFrame,
 * Submit per list, EndFrame, then ReadPixels. Exact comparisons are used where no rounding is
 * expected, and tolerances of a step or two where blending or filtering rounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

using test::kBlack;
using test::Rgba;

TEST(SoftwareRendererTest, SolidRectCoversPixelsWhoseCentresLieInside) {
    DrawList list;
    // The rect is x, y, width, height, so it spans 10 to 30. Pixel 29 has its centre at 29.5 and
    // is covered; pixel 30 has its centre at 30.5 and is not.
    list.AddSolidRect({10, 10, 20, 20}, {1, 0, 0, 1});
    const test::Frame f = test::Render(list, 64, 64);
    const Rgba red{255, 0, 0, 255};
    EXPECT_EQ(f.At(10, 10), red);
    EXPECT_EQ(f.At(29, 29), red);
    EXPECT_EQ(f.At(20, 15), red);
    EXPECT_EQ(f.At(9, 15), kBlack);
    EXPECT_EQ(f.At(30, 15), kBlack);
    EXPECT_EQ(f.At(15, 30), kBlack);
    EXPECT_EQ(f.At(15, 9), kBlack);
}

// Reads the raw bytes rather than At, because At already turns y over and would hide a flipped
// buffer.
TEST(SoftwareRendererTest, BottomLeftOriginPutsLowYAtTheBottomRows) {
    DrawList list;
    list.AddSolidRect({0, 0, 8, 4}, {0, 1, 0, 1});
    const test::Frame f = test::Render(list, 8, 8);
    // Row-first readback: the last rows of the buffer are the bottom of the target.
    const uint8_t* bottomRow = &f.bytes()[7 * 8 * 4];
    const uint8_t* topRow = &f.bytes()[0];
    // Byte 1 of a pixel is its green channel. The rect fills the lower half of the target, so
    // buffer rows 4 to 7 are green and row 0 keeps the black clear colour.
    EXPECT_EQ(bottomRow[1], 255);
    EXPECT_EQ(topRow[1], 0);
}

// A 2 x 2 texture with a different colour per texel; row 0 is the top.
std::shared_ptr<Texture> Quadrants() {
    return test::MakeTexture(2, 2, [](int x, int y) {
        // The table is indexed row first, as c[y][x]: the second line holds the bottom row, blue
        // on the left and white on the right.
        static const Rgba c[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                     {{0, 0, 255, 255}, {255, 255, 255, 255}}};
        return c[y][x];
    });
}

TEST(SoftwareRendererTest, SpriteIsPlacedByItsTransformPivotAndTint) {
    const Sprite sprite = test::WholeSprite(Quadrants());
    DrawList list;
    // 2 x 2 units scaled by 10 around its centre pivot: covers 22..42 on both axes.
    list.AddSprite(Affine2D::TRS({32, 32}, 0, {10, 10}), sprite, {0.5f, 1, 1, 1}, {}, TextureFilter::Nearest);
    const test::Frame f = test::Render(list, 64, 64);
    // Each texel becomes a 10 x 10 block around the centre at 32, so probes at 25 and 38 land well
    // inside different texels. The tint multiplies per channel: red 255 * 0.5 = 127.5, hence 128
    // with a tolerance of 1.
    EXPECT_RGBA_NEAR(f.At(25, 38), (Rgba{128, 0, 0, 255}), 1);  // top-left texel, red halved
    EXPECT_RGBA_NEAR(f.At(38, 38), (Rgba{0, 255, 0, 255}), 1);  // top-right
    EXPECT_RGBA_NEAR(f.At(25, 25), (Rgba{0, 0, 255, 255}), 1);  // bottom-left
    EXPECT_RGBA_NEAR(f.At(38, 25), (Rgba{128, 255, 255, 255}), 1);
    // The centre of pixel 21 is at 21.5, just left of the edge at 22, and that of pixel 42 is at
    // 42.5, just past the edge at 42.
    EXPECT_EQ(f.At(21, 32), kBlack);
    EXPECT_EQ(f.At(42, 32), kBlack);
}

TEST(SoftwareRendererTest, SubRegionOfAnAtlasShowsOnlyThatRegion) {
    Sprite sprite = test::WholeSprite(Quadrants());
    sprite.rect = {1, 1, 1, 1};  // the white texel at column 1, row 1 (bottom right)
    DrawList list;
    // Nearest: bilinear taps would reach half a texel past the region, as on a GPU.
    list.AddSprite(Affine2D::TRS({8, 8}, 0, {16, 16}), sprite, Color::White(), {}, TextureFilter::Nearest);
    const test::Frame f = test::Render(list, 16, 16);
    // Corners are probed as well as the middle, because a wrong region or a stray neighbour texel
    // would show first at the edges.
    for (int y : {0, 7, 15})
        for (int x : {0, 7, 15}) EXPECT_EQ(f.At(x, y), (Rgba{255, 255, 255, 255})) << x << "," << y;
}

TEST(SoftwareRendererTest, TexelsLandOneForOneAtReferenceScale) {
    // Each texel encodes its own position, red as x * 16 and green as y * 32, so a pixel's colour
    // tells exactly which texel was sampled.
    auto texture = test::MakeTexture(16, 8, [](int x, int y) { return Rgba{x * 16, y * 32, 7, 255}; });
    const Sprite sprite = test::WholeSprite(texture);
    DrawList list;
    list.AddImage(Rect{4, 2, 16, 8}, &sprite, Color::White());
    const test::Frame f = test::Render(list, 32, 16);
    // Target row y = 2 is the texture's bottom row (7).
    EXPECT_EQ(f.At(4, 2), (Rgba{0, 224, 7, 255}));
    // The image starts at (4, 2). Pixel (19, 9) is therefore column 15 in the top row, giving red
    // 15 * 16 = 240 and green 0; pixel (10, 5) is column 6, three rows up from the bottom row 7,
    // giving red 96 and green 4 * 32 = 128.
    EXPECT_EQ(f.At(19, 9), (Rgba{240, 0, 7, 255}));
    EXPECT_EQ(f.At(10, 5), (Rgba{96, 128, 7, 255}));
}

// One blend: a rect of colour `draw` laid over a target cleared to `clear`. The inputs are floats
// from 0 to 1 and the expected result is in bytes, with colour not multiplied by alpha.
struct BlendCase {
    const char* name;
    Color clear;
    Color draw;
    Rgba expected;
};

class BlendTest : public testing::TestWithParam<BlendCase> {};

// The result alpha is a + b * (1 - a), for drawn alpha a and target alpha b, and the colour is the
// weighted sum divided by that alpha. Over an opaque target the divisor is 1, so the translucent
// targets are the cases that exercise the division.
TEST_P(BlendTest, StraightAlphaOver) {
    const BlendCase& c = GetParam();
    DrawList list;
    list.AddSolidRect({0, 0, 4, 4}, c.draw);
    const test::Frame f = test::Render(list, 4, 4, c.clear);
    EXPECT_RGBA_NEAR(f.At(1, 1), c.expected, 1);
}

// HalfRedOverHalfBlue, worked through: alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Red is 0.5 / 0.75,
// or 170, and blue is 0.25 / 0.75, or 85. The lambda at the end turns `name` into the test's
// suffix, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendTest,
    testing::Values(BlendCase{"HalfRedOverBlue", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {128, 0, 127, 255}},
                    BlendCase{"QuarterWhiteOverBlack", {0, 0, 0, 1}, {1, 1, 1, 0.25f}, {64, 64, 64, 255}},
                    BlendCase{"OpaqueReplaces", {0, 1, 0, 1}, {1, 0, 0, 1}, {255, 0, 0, 255}},
                    BlendCase{"InvisibleLeavesAlone", {0, 1, 0, 1}, {1, 0, 0, 0}, {0, 255, 0, 255}},
                    // Over a transparent target the colour is kept and only coverage is partial.
                    BlendCase{"HalfRedOverNothing", {0, 0, 0, 0}, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},
                    BlendCase{"HalfRedOverHalfBlue", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {170, 0, 85, 191}}),
    [](const auto& info) { return info.param.name; });

TEST(SoftwareRendererTest, TexelAlphaBlendsOverBackground) {
    const Sprite sprite = test::WholeSprite(test::SolidTexture(4, 4, {255, 255, 0, 64}));
    DrawList list;
    list.AddImage(Rect{0, 0, 4, 4}, &sprite, Color::White());
    const test::Frame f = test::Render(list, 4, 4, {0, 0, 1, 1});
    // Alpha 64 is about 0.251 of full, so yellow adds 64 to red and green while the blue
    // background keeps 255 * 0.749 = 191.
    EXPECT_RGBA_NEAR(f.At(2, 2), (Rgba{64, 64, 191, 255}), 1);
}

// One effect applied to a texture filled with a single `texel`, so neither position nor filtering
// can influence the outcome.
struct EffectCase {
    const char* name;
    DrawEffect effect;
    Rgba texel;
    Rgba expected;  // drawn over a transparent target, so alpha shows through
};

class EffectTest : public testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, ChangesColourKeepsAlpha) {
    const EffectCase& c = GetParam();
    const Sprite sprite = test::WholeSprite(test::SolidTexture(4, 4, c.texel));
    DrawList list;
    list.AddImage(Rect{0, 0, 4, 4}, &sprite, Color::White(), c.effect);
    const test::Frame f = test::Render(list, 4, 4, Color::Clear());
    // The tolerance is 2 rather than 1 because the colour can be rounded more than once: in the
    // effect, in the blend, and when a translucent result is turned back into straight colour.
    EXPECT_RGBA_NEAR(f.At(1, 1), c.expected, 2);
}

// FillPhase moves each channel towards white by the given fraction: at 0.5, 200 becomes 200 + 55 *
// 0.5 = 227.5, expected as 228. The translucent cases repeat the effects with alpha 128 or 100 to
// show that the colour changes while coverage stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectTest,
    testing::Values(
        // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2
        EffectCase{"Grayscale", DrawEffect::Grayscale(), {200, 100, 50, 255}, {124, 124, 124, 255}},
        EffectCase{
            "GrayscaleTranslucent", DrawEffect::Grayscale(), {200, 100, 50, 128}, {124, 124, 124, 128}},
        EffectCase{"FillPhaseZero", DrawEffect::FillPhase(0), {200, 100, 50, 255}, {200, 100, 50, 255}},
        EffectCase{"FillPhaseHalf", DrawEffect::FillPhase(0.5f), {200, 100, 50, 255}, {228, 178, 153, 255}},
        EffectCase{"FillPhaseFull", DrawEffect::FillPhase(1), {200, 100, 50, 255}, {255, 255, 255, 255}},
        EffectCase{
            "FillPhaseFullTranslucent", DrawEffect::FillPhase(1), {200, 100, 50, 100}, {255, 255, 255, 100}},
        EffectCase{
            "FillPhaseHalfTranslucent", DrawEffect::FillPhase(0.5f), {0, 0, 0, 128}, {128, 128, 128, 128}}),
    [](const auto& info) { return info.param.name; });

// The order of tint and effect matters. If the white fill came first, the red tint would turn the
// flash red again; if grayscale came first, the white texel would stay white and the tint would
// make it pure red instead of grey.
TEST(SoftwareRendererTest, FillPhaseAppliesAfterTintSoAFullFlashIsWhite) {
    const Sprite sprite = test::WholeSprite(test::SolidTexture(2, 2, {255, 255, 255, 255}));
    DrawList list;
    list.AddImage(Rect{0, 0, 4, 4}, &sprite, {1, 0, 0, 1}, DrawEffect::FillPhase(1));
    list.AddImage(Rect{4, 0, 4, 4}, &sprite, {1, 0, 0, 1}, DrawEffect::Grayscale());
    const test::Frame f = test::Render(list, 8, 4);
    EXPECT_EQ(f.At(1, 1), (Rgba{255, 255, 255, 255}));
    // The tinted colour is (255, 0, 0), and 0.299 * 255 = 76.2 gives the grey.
    EXPECT_RGBA_NEAR(f.At(5, 1), (Rgba{76, 76, 76, 255}), 1);
}

TEST(SoftwareRendererTest, EffectsApplyToSolidColourToo) {
    DrawList list;
    // A null sprite makes AddImage fill the rect with the plain colour. Halfway to white, red
    // stays at 255 while green and blue rise from 0 to 127.5.
    list.AddImage(Rect{0, 0, 4, 4}, nullptr, {1, 0, 0, 1}, DrawEffect::FillPhase(0.5f));
    const test::Frame f = test::Render(list, 4, 4);
    EXPECT_RGBA_NEAR(f.At(1, 1), (Rgba{255, 128, 128, 255}), 1);
}

TEST(SoftwareRendererTest, ScissorLimitsDrawingAndNestedClipsIntersect) {
    DrawList list;
    list.PushClip({8, 8, 16, 16});
    // The clip spans 8 to 24 on both axes, so this red is cut to that square. The green below then
    // replaces its right half, from x = 16.
    list.AddSolidRect({0, 0, 32, 32}, {1, 0, 0, 1});
    list.PushClip({16, 0, 32, 32});  // leaves 16..24 x 8..24
    list.AddSolidRect({0, 0, 32, 32}, {0, 1, 0, 1});
    list.PopClip();
    list.PopClip();
    list.AddSolidRect({0, 0, 2, 2}, {0, 0, 1, 1});
    const test::Frame f = test::Render(list, 32, 32);
    EXPECT_EQ(f.At(8, 8), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(f.At(15, 23), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(f.At(16, 8), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(f.At(23, 23), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(f.At(7, 12), kBlack);
    EXPECT_EQ(f.At(24, 12), kBlack);
    EXPECT_EQ(f.At(12, 24), kBlack);
    EXPECT_EQ(f.At(12, 7), kBlack);
    EXPECT_EQ(f.At(1, 1), (Rgba{0, 0, 255, 255}));  // popping restores unclipped drawing
}

// A turned quad has slanted edges, so the vertical cut at x = 32 has to come from the clip and not
// from the shape. Both probes lie near the sprite's centre and would be white without it.
TEST(SoftwareRendererTest, ScissorAlsoClipsRotatedTriangles) {
    DrawList list;
    list.PushClip({0, 0, 32, 64});
    list.AddSprite(Affine2D::TRS({32, 32}, 30, {40, 40}),
                   test::WholeSprite(test::SolidTexture(1, 1, {255, 255, 255, 255})), Color::White());
    const test::Frame f = test::Render(list, 64, 64);
    EXPECT_EQ(f.At(28, 32), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(f.At(36, 32), kBlack);
}

TEST(SoftwareRendererTest, RotatedQuadCoversADiamond) {
    DrawList list;
    // A 40 x 40 square turned 45°: corners 28.3 px from the centre along the axes.
    list.AddSprite(Affine2D::TRS({32, 32}, 45, {40, 40}),
                   test::WholeSprite(test::SolidTexture(1, 1, {255, 255, 255, 255})), Color::White());
    const test::Frame f = test::Render(list, 64, 64);
    const Rgba white{255, 255, 255, 255};
    // Inside the diamond the horizontal and vertical distances from the centre add up to less than
    // 28.3. Pixel (44, 44) gives 12.5 + 12.5 = 25 and is covered; (51, 51) gives 39 and is not,
    // although the unturned square reached 52.
    for (auto [x, y] : {std::pair{32, 32}, {32, 58}, {32, 6}, {6, 32}, {58, 32}, {44, 44}})
        EXPECT_EQ(f.At(x, y), white) << x << "," << y;
    // Corners of the unturned square are now outside.
    for (auto [x, y] : {std::pair{51, 51}, {13, 13}, {13, 51}, {51, 13}, {32, 62}})
        EXPECT_EQ(f.At(x, y), kBlack) << x << "," << y;
}

// Every pixel of a translucent shape made of several triangles must be blended exactly once:
// a pixel on a shared edge drawn twice would be brighter, one drawn by neither would be black.
TEST(SoftwareRendererTest, SharedEdgesBlendEachPixelOnce) {
    DrawList list;
    const Sprite white = test::WholeSprite(test::SolidTexture(1, 1, {255, 255, 255, 255}));
    // The odd angle and fractional centre keep the edges off the pixel grid. Turned, the sprite
    // reaches down to about y = 21.6, clear of the tiles below, which end at 17.5, so no pixel
    // should receive two layers.
    list.AddSprite(Affine2D::TRS({50.3f, 50.7f}, 33, {50, 37}), white, {1, 1, 1, 0.5f});
    // Neighbouring tiles whose common edges run exactly through pixel centres.
    list.AddSolidRect({2.5f, 2.5f, 10, 10}, {1, 1, 1, 0.5f});
    // This tile starts at x = 12.5, where the previous one ends, which is exactly the centre of
    // pixel 12. One of the two must claim that pixel, not both and not neither. The wide tile on
    // the next line does the same along y = 12.5, across the corner where the first two meet.
    list.AddSolidRect({12.5f, 2.5f, 10, 10}, {1, 1, 1, 0.5f});
    list.AddSolidRect({2.5f, 12.5f, 20, 5}, {1, 1, 1, 0.5f});
    const test::Frame f = test::Render(list, 100, 100);
    std::set<int> values;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) values.insert(f.At(x, y).r);
    // One layer of half white over black gives 128. A second blend would add a value near 192 to
    // the set, which an overlap anywhere in the frame would reveal.
    EXPECT_EQ(values, (std::set<int>{0, 128}));
    // A centre lying exactly on a left or bottom edge counts as inside, and on a right or top edge
    // as outside. The tiles span 2.5 to 22.5 by 2.5 to 17.5, so columns 2 to 21 and rows 2 to 16
    // are filled.
    for (int y = 2; y < 17; ++y)
        for (int x = 2; x < 22; ++x) ASSERT_EQ(f.At(x, y).r, 128) << x << "," << y;
    EXPECT_EQ(f.At(22, 5).r, 0);
    EXPECT_EQ(f.At(5, 17).r, 0);
    // This block lies wholly inside the turned sprite and contains its centre, so a gap along an
    // inner triangle edge would show as black here.
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x) ASSERT_EQ(f.At(x, y).r, 128) << x << "," << y;
}

TEST(SoftwareRendererTest, BilinearStretchBlendsNeighbouringTexels) {
    const Sprite sprite = test::WholeSprite(test::MakeTexture(2, 1, [](int x, int) {
        return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    }));
    DrawList list;
    list.AddImage(Rect{0, 0, 100, 1}, &sprite, Color::White());
    // The target is cleared to red so that an unpainted pixel at the left end reads 255 in the red
    // channel, not the 0 expected of the black texel.
    const test::Frame f = test::Render(list, 100, 1, {1, 0, 0, 1});
    EXPECT_EQ(f.At(0, 0).r, 0);
    EXPECT_EQ(f.At(99, 0).r, 255);
    // The centre of pixel 50 maps to 1.01 in texels, 0.51 of the way from the first texel centre
    // at 0.5 to the second at 1.5. That gives about 130. Pixels before the first centre or after
    // the last hold the end colours.
    EXPECT_NEAR(f.At(50, 0).r, 128, 8);
    for (int x = 1; x < 100; ++x) EXPECT_GE(f.At(x, 0).r, f.At(x - 1, 0).r) << x;
}

TEST(SoftwareRendererTest, BilinearDoesNotBleedColourOfTransparentTexels) {
    // Red beside fully transparent green: half way, the result is half-covered red, never yellow.
    const Sprite sprite = test::WholeSprite(test::MakeTexture(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 0};
    }));
    DrawList list;
    list.AddImage(Rect{0, 0, 100, 1}, &sprite, Color::White());
    const test::Frame f = test::Render(list, 100, 1, Color::Clear());
    // Texels have to be weighted by their alpha before they are mixed. Here the green one has
    // weight 0, so alpha falls to about 125 while the colour stays red; mixing the raw channels
    // would give about half green.
    const Rgba mid = f.At(50, 0);
    EXPECT_NEAR(mid.a, 128, 8);
    EXPECT_EQ(mid.g, 0);
    EXPECT_GE(mid.r, 250);
}

TEST(SoftwareRendererTest, NearestFilterKeepsHardTexelEdges) {
    const Sprite sprite = test::WholeSprite(test::MakeTexture(2, 1, [](int x, int) {
        return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    }));
    DrawList list;
    // The sprite is 2 x 1 units, so a scale of 50 by 1 around x = 50 spreads each texel over 50
    // pixels, with the border at x = 50.
    list.AddSprite(Affine2D::TRS({50, 0.5f}, 0, {50, 1}), sprite, Color::White(), {}, TextureFilter::Nearest);
    const test::Frame f = test::Render(list, 100, 1);
    EXPECT_EQ(f.At(49, 0).r, 0);
    EXPECT_EQ(f.At(50, 0).r, 255);
}

TEST(SoftwareRendererTest, VertexColoursInterpolateAcrossATriangle) {
    DrawList list;
    const DrawVertex v[3] = {
        {{0, 0}, {0, 0}, {1, 0, 0, 1}}, {{64, 0}, {0, 0}, {0, 0, 1, 1}}, {{0, 64}, {0, 0}, {1, 0, 0, 1}}};
    const uint32_t idx[3] = {0, 1, 2};
    list.AddTriangles(v, idx, {});
    const test::Frame f = test::Render(list, 64, 64);
    // Two vertices are red and the one at x = 64 is blue, so the mix depends on x alone. At the
    // centre of pixel 1 blue is 1.5 / 64 * 255 = 6, and at that of pixel 32 it is 32.5 / 64 * 255
    // = 129.5.
    EXPECT_RGBA_NEAR(f.At(1, 1), (Rgba{249, 0, 6, 255}), 1);
    EXPECT_RGBA_NEAR(f.At(32, 1), (Rgba{126, 0, 130, 255}), 1);
    // The slanted edge is x + y = 64, and 40.5 + 40.5 lies beyond it.
    EXPECT_EQ(f.At(40, 40), kBlack);
}

TEST(SoftwareRendererTest, ChangedTextureRevisionIsPickedUp) {
    auto texture = test::SolidTexture(2, 2, {255, 0, 0, 255});
    const Sprite sprite = test::WholeSprite(texture);
    DrawList list;
    list.AddImage(Rect{0, 0, 4, 4}, &sprite, Color::White());
    // Both frames must go through the same renderer; a new one for the second frame would have no
    // earlier state to get wrong.
    SoftwareRenderer renderer({.threads = 1});
    EXPECT_EQ(test::Render(renderer, list, 4, 4).At(1, 1), (Rgba{255, 0, 0, 255}));
    for (size_t i = 0; i < texture->rgba.size(); i += 4) texture->rgba[i] = 0, texture->rgba[i + 1] = 255;
    // The pixels were edited in place, so the texture object and the recorded list are the same as
    // before. The revision is what marks the contents as new, and it has to be raised after an
    // edit like this one.
    ++texture->revision;
    EXPECT_EQ(test::Render(renderer, list, 4, 4).At(1, 1), (Rgba{0, 255, 0, 255}));
}

TEST(SoftwareRendererTest, BrokenInputDrawsNothingInsteadOfCrashing) {
    auto broken = std::make_shared<Texture>();
    broken->width = 64;
    broken->height = 64;  // no pixels behind the size
    Sprite sprite = test::WholeSprite(test::SolidTexture(1, 1, {255, 255, 255, 255}));
    // The sprite is built from a valid texture first and given the broken one afterwards, so its
    // rect is well formed and the missing pixels are the one thing wrong.
    sprite.texture = broken;
    DrawList list;
    list.AddImage(Rect{0, 0, 8, 8}, &sprite, Color::White());
    list.AddSolidRect({std::nanf(""), 0, 4, 4}, Color::White());
    // This runs from -1e30 to 1e30, far outside the range of an int, so it must be cut to the
    // target before coordinates become pixel indices. Half blue over black gives 128.
    list.AddSolidRect({-1e30f, -1e30f, 2e30f, 2e30f}, {0, 0, 1, 0.5f});
    const test::Frame f = test::Render(list, 8, 8);
    EXPECT_RGBA_NEAR(f.At(3, 3), (Rgba{0, 0, 128, 255}), 1);  // only the huge rect, clipped to the target
}

// A busy frame: stacked opaque and translucent panels, alpha-edged buttons, clipped and rotated
// parts. Culling hidden work and splitting into bands must not change a single pixel.
DrawList BusyScene(const std::shared_ptr<Texture>& atlas) {
    Sprite panel = test::WholeSprite(atlas);
    panel.rect = {0, 0, 32, 32};
    Sprite button = test::WholeSprite(atlas);
    button.rect = {32, 0, 32, 32};
    DrawList list;
    list.AddSolidRect({0, 0, 200, 300}, {0.2f, 0.3f, 0.4f, 1});
    // Six panels are stacked, each shifted by 3 and 5 pixels. Layers 2 and 5 are translucent and
    // layer 4 is grey, so some layers hide what lies under them and others must let it through.
    for (int i = 0; i < 6; ++i) {
        list.AddImage(Rect{static_cast<float>(i * 3), static_cast<float>(i * 5), 190, 280}, &panel,
                      {1, 1, 1, i % 3 == 2 ? 0.6f : 1.0f}, i == 4 ? DrawEffect::Grayscale() : DrawEffect{});
        list.AddSprite(Affine2D::TRS({100.5f, 150.25f}, 17.0f * i, {60, 40}), button, {1, 0.8f, 0.6f, 1});
    }
    list.PushClip({20, 20, 150, 200});
    // The 40-pixel buttons sit 33.3 and 37.1 apart, so neighbours overlap and their edges fall
    // between pixels. The outer ones are cut by the clip.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            list.AddImage(Rect{x * 33.3f, y * 37.1f, 40, 40}, &button, Color::White(),
                          (x + y) % 5 == 0 ? DrawEffect::FillPhase(0.4f) : DrawEffect{});
    list.PopClip();
    Sprite frame = test::WholeSprite(atlas);
    frame.rect = {64, 0, 32, 32};
    list.AddImage(Rect{5.5f, 7.25f, 180, 260}, &frame, Color::White());
    // Mirrored (texels run right to left) and partly covering.
    list.AddSprite(Affine2D::TRS({60.3f, 200.6f}, 0, {-3.1f, 2.2f}), panel, Color::White());
    list.AddImage(Rect{90, 30, 100, 100}, &panel, Color::White(), DrawEffect::FillPhase(0.7f));
    list.AddImage(Rect{0, 0, 200, 300}, &panel, {1, 1, 1, 0.9f});  // nearly opaque hides nothing
    list.AddImage(Rect{0, 100, 200, 37}, &panel, Color::White());
    list.AddSolidRect({10, 10, 50, 50}, {1, 0, 0, 0.5f});
    return list;
}

// Three 32 x 32 cells lie side by side, starting at x = 0, 32 and 64. BusyScene picks them out
// with its sprite rects, so the layout here and the rects there must change together.
std::shared_ptr<Texture> BusyAtlas() {
    // A panel opaque inside a translucent rim, a round button, and a frame open in the middle.
    return test::MakeTexture(96, 32, [](int x, int y) {
        if (x < 32) {
            const bool rim = x == 0 || y == 0 || x == 31 || y == 31;
            return Rgba{(x * 8) & 255, (y * 8) & 255, 90, rim ? 128 : 255};
        }
        if (x < 64) {
            const int dx = x - 48, dy = y - 16;
            // Squared distance from the cell's centre: opaque within 12 texels, alpha 100 out to
            // 16, and clear in the corners beyond.
            const int d2 = dx * dx + dy * dy;
            return Rgba{200, (x * 4) & 255, (y * 4) & 255, d2 < 144 ? 255 : (d2 < 256 ? 100 : 0)};
        }
        // The border is 4 texels wide on each side, and the middle has alpha 0, so whatever is
        // drawn beneath the frame must still show through.
        const bool border = x < 68 || x >= 92 || y < 4 || y >= 28;
        return Rgba{40, 220, (y * 8) & 255, border ? 255 : 0};
    });
}

TEST(SoftwareRendererTest, OcclusionCullingAndThreadCountDoNotChangeTheImage) {
    const auto atlas = BusyAtlas();
    const DrawList list = BusyScene(atlas);
    // The reference draws on one thread with skipping turned off, which makes it the plainest path
    // to compare against.
    SoftwareRenderer reference({.threads = 1, .skipInvisible = false});
    const test::Frame expected = test::Render(reference, list, 200, 300);
    // With one thread, a difference can come from skipping alone; 3 and 8 threads add the
    // splitting of the work.
    for (int threads : {1, 3, 8}) {
        SoftwareRenderer renderer({.threads = threads, .skipInvisible = true});
        const test::Frame actual = test::Render(renderer, list, 200, 300);
        EXPECT_TRUE(actual.bytes() == expected.bytes()) << threads << " threads";
    }
}

TEST(SoftwareRendererTest, FrameSizeCanChangeBetweenFrames) {
    SoftwareRenderer renderer({.threads = 2});
    DrawList list;
    list.AddSolidRect({0, 0, 10, 10}, {0, 1, 0, 1});
    // This frame's pixels are not checked. It is there to leave the renderer set up for a wider
    // and larger frame than the next one.
    test::Render(renderer, list, 300, 200);
    const test::Frame f = test::Render(renderer, list, 20, 40, {0, 0, 1, 1});
    EXPECT_EQ(renderer.frameWidth(), 20);
    EXPECT_EQ(renderer.frameHeight(), 40);
    EXPECT_EQ(f.bytes().size(), 20u * 40u * 4u);
    EXPECT_EQ(f.At(5, 5), (Rgba{0, 255, 0, 255}));
    // This pixel lies outside the rect, so it must show the second frame's blue clear colour and
    // not the black left from the first.
    EXPECT_EQ(f.At(15, 35), (Rgba{0, 0, 255, 255}));
}

TEST(SoftwareRendererTest, ListsSubmittedInOrderDrawInOrder) {
    DrawList world, ui;
    world.AddSolidRect({0, 0, 8, 8}, {1, 0, 0, 1});
    ui.AddSolidRect({4, 0, 4, 8}, {0, 0, 1, 1});
    SoftwareRenderer renderer({.threads = 1});
    renderer.BeginFrame(8, 8, Color::Black());
    renderer.Submit(world);
    world.Clear();  // the renderer must not depend on the list after Submit
    renderer.Submit(ui);
    renderer.EndFrame();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer.ReadPixels(rgba));
    const test::Frame f(8, 8, rgba);
    // Red here shows that the world's rect survived the Clear, and blue at (5, 1) shows that the
    // list submitted later is drawn on top.
    EXPECT_EQ(f.At(1, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(f.At(5, 1), (Rgba{0, 0, 255, 255}));
}

}  // namespace
}  // namespace engine
