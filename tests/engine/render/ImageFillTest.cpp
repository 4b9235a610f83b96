/*
 * Renders partly filled images in software and reads single pixels back. The parameterized test
 * draws plain white on black, to find where the cut falls for each method, origin and amount. The
 * texture test compares the visible part with a render of the whole image, to show that the
 * picture is cut and not rescaled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ImageFill.h"

namespace engine {
namespace {

// Coordinates are those of Frame::At, so y = 0 is the bottom row.
struct Probe {
    int x, y;
    bool filled;
};

// The name becomes part of the test's name, so it must be unique and use only letters, digits or
// underscores.
struct FillCase {
    const char* name;
    ImageFill fill;
    std::vector<Probe> probes;
};

// Quadrant centres of the 100 x 100 image.
constexpr int kLo = 25, kHi = 75;

// The flags run clockwise from the top right, the order in which a clockwise fill from the top
// reaches the quadrants.
std::vector<Probe> Quadrants(bool ne, bool se, bool sw, bool nw) {
    return {{kHi, kHi, ne}, {kHi, kLo, se}, {kLo, kLo, sw}, {kLo, kHi, nw}};
}

class ImageFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    DrawList list;
    // With no sprite the rectangle is plain white, so red is 255 where filled and 0 on the black
    // background.
    AddFilledImage(list, Rect{0, 0, 100, 100}, nullptr, Color::White(), c.fill);
    const test::Frame f = test::Render(list, 100, 100);
    for (const Probe& p : c.probes)
        EXPECT_EQ(f.At(p.x, p.y).r, p.filled ? 255 : 0) << "probe " << p.x << "," << p.y;
}

using FM = FillMethod;
using FO = FillOrigin;

// Probes sit close to the cut. A left fill of 0.25 ends at x = 25, so 24 is lit and 26 is not; a
// top fill of 0.3 starts at y = 70, so 71 is lit and 68 is not. One eighth of a turn is 45 degrees
// from the top: (90, 97) lies about 40 degrees round from the centre and is lit, (95, 60) about 77
// and is dark. The fourth fill value, false, turns the sweep counterclockwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    testing::Values(
        FillCase{"HorizontalLeftQuarter",
                 {FM::Horizontal, FO::Left, 0.25f},
                 {{10, 50, true}, {24, 90, true}, {26, 50, false}, {90, 50, false}}},
        FillCase{"HorizontalRightQuarter",
                 {FM::Horizontal, FO::Right, 0.25f},
                 {{90, 50, true}, {75, 10, true}, {73, 50, false}, {10, 50, false}}},
        FillCase{"HorizontalNothing", {FM::Horizontal, FO::Left, 0}, {{0, 50, false}, {50, 50, false}}},
        FillCase{"HorizontalAll", {FM::Horizontal, FO::Left, 1}, {{0, 0, true}, {99, 99, true}}},
        FillCase{"VerticalBottomHalf",
                 {FM::Vertical, FO::Bottom, 0.5f},
                 {{50, 10, true}, {50, 49, true}, {50, 50, false}, {50, 90, false}}},
        FillCase{"VerticalTopThird",
                 {FM::Vertical, FO::Top, 0.3f},
                 {{50, 90, true}, {10, 71, true}, {50, 68, false}, {50, 10, false}}},
        FillCase{"RadialTopClockwiseEighth",
                 {FM::Radial360, FO::Top, 0.125f},
                 {{60, 95, true}, {90, 97, true}, {95, 60, false}, {40, 95, false}}},
        FillCase{"RadialTopClockwiseQuarter",
                 {FM::Radial360, FO::Top, 0.25f},
                 Quadrants(true, false, false, false)},
        FillCase{
            "RadialTopClockwiseHalf", {FM::Radial360, FO::Top, 0.5f}, Quadrants(true, true, false, false)},
        FillCase{"RadialTopClockwiseThreeQuarters",
                 {FM::Radial360, FO::Top, 0.75f},
                 Quadrants(true, true, true, false)},
        FillCase{"RadialTopClockwiseAll", {FM::Radial360, FO::Top, 1}, Quadrants(true, true, true, true)},
        FillCase{"RadialTopCounterClockwiseQuarter",
                 {FM::Radial360, FO::Top, 0.25f, false},
                 Quadrants(false, false, false, true)},
        FillCase{"RadialTopCounterClockwiseHalf",
                 {FM::Radial360, FO::Top, 0.5f, false},
                 Quadrants(false, false, true, true)},
        FillCase{"RadialBottomClockwiseQuarter",
                 {FM::Radial360, FO::Bottom, 0.25f},
                 Quadrants(false, false, true, false)},
        FillCase{"RadialNothing", {FM::Radial360, FO::Top, 0}, Quadrants(false, false, false, false)}),
    [](const auto& info) { return info.param.name; });

// A fill cuts the image, it never squeezes it: the visible part matches the full image.
TEST(ImageFillTextureTest, FilledPartShowsTheSameTexelsAsTheWholeImage) {
    // Red encodes the column and green the row, so a shifted texel shows up. The largest value, 7
    // * 32 = 224, still fits a byte.
    const Sprite sprite = test::WholeSprite(test::MakeTexture(8, 8, [](int x, int y) {
        return test::Rgba{x * 32, y * 32, 128, 255};
    }));
    DrawList whole;
    whole.AddImage(Rect{0, 0, 100, 100}, &sprite, Color::White());
    const test::Frame reference = test::Render(whole, 100, 100);

    struct Part {
        ImageFill fill;
        std::vector<std::pair<int, int>> visible;
    };
    // The listed pixels must lie inside the fill. The tightest is (30, 10): about 207 degrees
    // clockwise from the top, where 0.6 of a turn reaches 216.
    const Part parts[] = {
        {{FM::Horizontal, FO::Left, 0.5f}, {{10, 10}, {45, 80}}},
        {{FM::Horizontal, FO::Right, 0.4f}, {{70, 10}, {95, 90}}},
        {{FM::Vertical, FO::Top, 0.5f}, {{10, 60}, {90, 95}}},
        {{FM::Radial360, FO::Top, 0.6f}, {{80, 80}, {70, 20}, {30, 10}}},
    };
    for (const Part& part : parts) {
        DrawList list;
        AddFilledImage(list, Rect{0, 0, 100, 100}, &sprite, Color::White(), part.fill);
        const test::Frame f = test::Render(list, 100, 100);
        // The tolerance of 2 covers rounding only. Had the half fill squeezed the image, x = 45
        // would show texel column 7 instead of 3, far beyond it.
        for (auto [x, y] : part.visible) EXPECT_RGBA_NEAR(f.At(x, y), reference.At(x, y), 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine
