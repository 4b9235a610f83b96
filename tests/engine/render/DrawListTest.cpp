/*
 * Checks what a draw list records, without rendering it. Shapes, sprites and raw triangles go in,
 * and the tests read back the vertices, the commands with their index ranges, and the current
 * clip. A command covers consecutive draws with the same state and clip, so draw order is never
 * traded for fewer commands.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

TEST(DrawListTest, ConsecutiveDrawsShareACommandUntilTheStateChanges) {
    const Sprite a = test::WholeSprite(test::SolidTexture(4, 4, {255, 0, 0, 255}));
    const Sprite b = test::WholeSprite(test::SolidTexture(4, 4, {0, 255, 0, 255}));
    DrawList list;
    list.AddImage(Rect{0, 0, 4, 4}, &a, Color::White());
    list.AddImage(Rect{4, 0, 4, 4}, &a, {1, 0, 0, 1});    // colour is per vertex: same command
    list.AddImage(Rect{8, 0, 4, 4}, &b, Color::White());  // texture changes
    list.AddImage(Rect{8, 0, 4, 4}, &b, Color::White(), DrawEffect::Grayscale());
    list.PushClip({0, 0, 2, 2});
    list.AddImage(Rect{8, 0, 4, 4}, &b, Color::White(), DrawEffect::Grayscale());
    list.PopClip();
    list.AddImage(Rect{0, 0, 4, 4}, &a, Color::White());  // back to a: a new command, order kept

    const auto& cmds = list.commands();
    // Six images give five commands: only the first two share texture, effect and clip. At six
    // indices per quad, that first command has 12.
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].indexCount, 12u);
    EXPECT_EQ(cmds[0].state.texture, a.texture);
    EXPECT_EQ(cmds[1].state.texture, b.texture);
    EXPECT_EQ(cmds[2].state.effect, DrawEffect::Grayscale());
    EXPECT_FALSE(cmds[2].clip.has_value());
    ASSERT_TRUE(cmds[3].clip.has_value());
    EXPECT_EQ(*cmds[3].clip, (Rect{0, 0, 2, 2}));
    EXPECT_EQ(cmds[4].state.texture, a.texture);
    // Each command starts where the one before ends, so the index buffer has no gaps or overlaps.
    for (size_t i = 1; i < cmds.size(); ++i)
        EXPECT_EQ(cmds[i].firstIndex, cmds[i - 1].firstIndex + cmds[i - 1].indexCount);
}

TEST(DrawListTest, SpriteQuadFollowsPivotPixelsPerUnitAndRegion) {
    Sprite sprite = test::WholeSprite(test::SolidTexture(16, 16, {255, 255, 255, 255}), 2);
    sprite.rect = {2, 4, 6, 8};  // 3 x 4 units
    sprite.pivot = {0, 1};       // top-left
    DrawList list;
    list.AddSprite(Affine2D::TRS({10, 20}, 0, {1, 1}), sprite, Color::White());

    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 4u);
    // The bounds start inside out, so the first vertex replaces both corners.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const DrawVertex& dv : v) {
        lo = {std::min(lo.x, dv.position.x), std::min(lo.y, dv.position.y)};
        hi = {std::max(hi.x, dv.position.x), std::max(hi.y, dv.position.y)};
        // The region's top row (v = 4/16) sits at the top edge, its left column (u = 2/16) at the left.
        EXPECT_FLOAT_EQ(dv.uv.x, dv.position.x == 10 ? 2 / 16.0f : 8 / 16.0f);
        // v counts down from the texture's top row while y counts up, so the edge at y = 20 gets
        // the smaller v, 4/16, and the one at y = 16 gets 12/16.
        EXPECT_FLOAT_EQ(dv.uv.y, dv.position.y == 20 ? 4 / 16.0f : 12 / 16.0f);
    }
    // The top-left pivot lands on (10, 20), so the 3 x 4 quad runs right to x = 13 and down to y =
    // 16.
    EXPECT_EQ(lo, (Vec2{10, 16}));
    EXPECT_EQ(hi, (Vec2{13, 20}));
}

TEST(DrawListTest, TrianglesNamingMissingVerticesAreDropped) {
    DrawList list;
    const DrawVertex v[3] = {{{0, 0}, {0, 0}}, {{1, 0}, {0, 0}}, {{0, 1}, {0, 0}}};
    // Three vertices allow indices 0 to 2, so the 3 rules out the whole triangle, and no empty
    // command may remain.
    const uint32_t bad[3] = {0, 1, 3};
    list.AddTriangles(v, bad, {});
    EXPECT_TRUE(list.empty());
    const uint32_t mixed[7] = {0, 1, 7, 0, 1, 2, 0};  // a bad triangle, a good one, a stray index
    list.AddTriangles(v, mixed, {});
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].indexCount, 3u);
}

TEST(DrawListTest, ClipsNestByIntersectionAndPopRestores) {
    DrawList list;
    EXPECT_FALSE(list.currentClip());
    list.PopClip();  // harmless when empty
    list.PushClip({0, 0, 100, 100});
    // In x, 50..150 meets 0..100 in 50..100. In y, -10..20 meets it in 0..20. Hence the clip {50,
    // 0, 50, 20}.
    list.PushClip({50, -10, 100, 30});
    EXPECT_EQ(*list.currentClip(), (Rect{50, 0, 50, 20}));
    // This lies outside the current clip. The result must be a clip with no area, not a missing
    // clip, which would let everything through.
    list.PushClip({200, 200, 5, 5});
    EXPECT_EQ(list.currentClip()->w * list.currentClip()->h, 0);
    list.PopClip();
    list.PopClip();
    EXPECT_EQ(*list.currentClip(), (Rect{0, 0, 100, 100}));
}

// A default text quad or sprite has nothing to draw, and must not leave an empty command behind.
TEST(DrawListTest, TextWithoutAnImageAddsNothing) {
    DrawList list;
    list.AddText(TextQuad{}, Color::White());
    list.AddSprite(Affine2D{}, Sprite{}, Color::White());
    EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace engine
