// The half-size texture copies that stand in for a mipmap level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TextureHalving.h"

namespace engine {
namespace {

TEST(TextureHalving, HalvingAveragesTheTexelsEachCoversWeightedByAlpha) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint8_t> in, out;
    };
    // In the mixed-alpha case the alphas sum to 408, so red is 200 * 255 / 408 = 125, green 200 *
    // 51 / 408 = 25 and blue 200 * 102 / 408 = 50, while alpha is the plain mean 408 / 4 = 102.
    // The three-texel row splits its middle texel: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) /
    // 1.5 = 150.
    const Case cases[] = {
        {"a 2 x 2 block becomes its mean",
         2,
         2,
         {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 100, 100, 100, 255},
         {100, 100, 100, 255}},
        {"a 2 x 2 block of mixed alpha: colours weighted by it",
         2,
         2,
         {200, 0, 0, 255, 0, 200, 0, 51, 9, 9, 9, 0, 0, 0, 200, 102},
         {125, 25, 50, 102}},
        {"a clear 2 x 2 block: the plain mean, rounded",
         2,
         2,
         {1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 4, 0, 0},
         {2, 1, 0, 0}},
        {"a clear texel does not darken its visible neighbour",
         2,
         1,
         {250, 10, 10, 255, 0, 0, 0, 0},
         {250, 10, 10, 128}},
        {"all clear: the plain mean colour, still clear", 2, 1, {100, 0, 0, 0, 0, 100, 0, 0}, {50, 50, 0, 0}},
        {"odd widths: each half texel covers one and a half",
         3,
         1,
         {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255},
         {30, 30, 30, 255, 150, 150, 150, 255}},
        {"one texel stays itself", 1, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HalveTexels(c.in, c.width, c.height), c.out);
    }
    // One RGBA texel needs four bytes, so three are refused with an empty result.
    EXPECT_TRUE(HalveTexels({1, 2, 3}, 1, 1).empty());  // fewer pixels than the size says
}

}  // namespace
}  // namespace engine
