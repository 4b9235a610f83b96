// The texture copies and pass plans the GPU device draws effects with. The passes are checked by
// replaying them with SDL's blend equations in exact arithmetic against the software renderer's
// pixel maths: any wrong term in a plan shows here, apart from the rounding of a real GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/EffectPasses.h"
#include "engine/backend/sdl/EffectTextures.h"
#include "engine/render/software/PixelMath.h"
#include "engine/render/software/SpanShader.h"

namespace engine {
namespace {

// Filtering blends neighbouring texels, so the colour stored under a clear texel can show at a
// sprite's edge. The 9s mark clear texels whose colour must survive because only clear texels
// surround them.
TEST(EffectTextures, TransparentTexelsTakeTheColourOfVisibleNeighboursOnly) {
    // 3 x 2: [red opaque][clear][clear] / [blue half][clear][clear]
    std::vector<uint8_t> px = {255, 0, 0,   255, 0, 0, 0, 0, 9, 9, 9, 0,  //
                               0,   0, 255, 85,  0, 0, 0, 0, 9, 9, 9, 0};
    BleedTransparentTexels(px, 3, 2);
    // Next to red (weight 255) and blue (weight 85): alpha-weighted mean, alpha still 0.
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 4, px.begin() + 8), (std::vector<uint8_t>{191, 0, 64, 0}));
    // Diagonal neighbours count, so the clear texel of either row sees both red and blue. Red is
    // 255 * 255 / 340 = 191.25, giving 191, and blue is 255 * 85 / 340 = 63.75, giving 64.
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 16, px.begin() + 20), (std::vector<uint8_t>{191, 0, 64, 0}));
    // No visible neighbour: untouched. Visible texels: untouched.
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 8, px.begin() + 12), (std::vector<uint8_t>{9, 9, 9, 0}));
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(px.begin() + 12, px.begin() + 16), (std::vector<uint8_t>{0, 0, 255, 85}));
}

TEST(EffectTextures, VariantsReplaceColourAndKeepAlpha) {
    const std::vector<uint8_t> base = {200, 100, 50, 77};
    struct Case {
        TextureVariant variant;
        std::vector<uint8_t> expected;
    };
    const uint8_t luma = Luma(200, 100, 50);
    // The weights 77, 150 and 29 add up to 256, so the shift by 8 divides by their sum and white
    // stays 255. Here 31978 >> 8 gives 124.
    EXPECT_EQ(luma, (200 * 77 + 100 * 150 + 50 * 29 + 128) >> 8);
    const Case cases[] = {
        {TextureVariant::Base, {200, 100, 50, 77}},      {TextureVariant::Gray, {luma, luma, luma, 77}},
        {TextureVariant::ChannelR, {200, 200, 200, 77}}, {TextureVariant::ChannelG, {100, 100, 100, 77}},
        {TextureVariant::ChannelB, {50, 50, 50, 77}},    {TextureVariant::White, {255, 255, 255, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        EXPECT_EQ(MakeVariant(base, c.variant), c.expected);
    }
}

// A colour whose channels are not multiplied by its alpha, kept in doubles so that replaying
// several passes adds no rounding of its own.
struct Straight {
    double r, g, b, a;  // 0..1
};

// The counterpart of MakeVariant for one texel, with the same luma weights but no rounding. Base
// falls through to the default and returns the texel unchanged. A variant added to the enum needs
// a case here too, or the replay would treat it as Base.
Straight VariantOf(Straight t, TextureVariant v) {
    auto luma = [](Straight s) { return (s.r * 77 + s.g * 150 + s.b * 29) / 256; };
    switch (v) {
        case TextureVariant::Gray:
            return {luma(t), luma(t), luma(t), t.a};
        case TextureVariant::ChannelR:
            return {t.r, t.r, t.r, t.a};
        case TextureVariant::ChannelG:
            return {t.g, t.g, t.g, t.a};
        case TextureVariant::ChannelB:
            return {t.b, t.b, t.b, t.a};
        case TextureVariant::White:
            return {1, 1, 1, t.a};
        default:
            return t;
    }
}

// The passes with SDL's straight-alpha blend equations, untouched by 8-bit rounding.
Straight Replay(const EffectPlan& plan, Straight texel, Color tint, float amount, Straight dst,
                bool textured) {
    // Each pass blends onto the result of the one before, so the order in the plan matters. The
    // tint and amount reach the result only through the vertex colour, and the effect itself only
    // through the choice of variant, colour and blend.
    for (const EffectPass& pass : plan.view()) {
        const Color c = PassVertexColor(pass.color, tint, amount);
        // Without a texture the texel counts as opaque white, which leaves the vertex colour as
        // the whole source whatever variant the pass names.
        const Straight t = textured ? VariantOf(texel, pass.texture) : Straight{1, 1, 1, 1};
        const Straight s{t.r * c.r, t.g * c.g, t.b * c.b, t.a * c.a};
        if (pass.blend == PassBlend::Over) {
            dst = {s.r * s.a + dst.r * (1 - s.a), s.g * s.a + dst.g * (1 - s.a),
                   s.b * s.a + dst.b * (1 - s.a), s.a + dst.a * (1 - s.a)};
        } else {
            // Any blend other than Over adds the source scaled by its alpha, stops at 1 as a
            // render target does, and keeps the destination's alpha. A source of 0.5 at alpha 0.5
            // on 0.2 gives 0.45, where Over would give 0.35.
            dst = {std::min(1.0, s.r * s.a + dst.r), std::min(1.0, s.g * s.a + dst.g),
                   std::min(1.0, s.b * s.a + dst.b), dst.a};
        }
    }
    return dst;
}

// Clamps before scaling, so values outside 0..1 cannot wrap when turned into a byte, and rounds to
// nearest: 0.35 becomes 89.
uint32_t Byte(double v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// The software renderer: shade the premultiplied texel, then "over" an opaque destination.
Straight Reference(DrawEffect effect, Straight texel, Color tint, Straight dst, bool textured) {
    using namespace raster;
    const Pixel t =
        textured ? Premultiply(Byte(texel.r), Byte(texel.g), Byte(texel.b), Byte(texel.a)) : 0xFFFFFFFFu;
    const Pixel c = Premultiply(Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a));
    // The fill amount in 256ths, rounded to nearest: 0.25 becomes 64 and 1 becomes 256, so a full
    // fill is an exact whole. An amount of 2 is clamped first and gives 256 as well.
    const uint32_t fill256 = static_cast<uint32_t>(std::clamp(effect.amount, 0.0f, 1.0f) * 256.0f + 0.5f);
    const Pixel shaded = ShadeTexel(t, c, effect.kind, fill256);
    const Pixel out = Over(shaded, Premultiply(Byte(dst.r), Byte(dst.g), Byte(dst.b), 255));
    uint8_t rgba[4];
    Unpremultiply(out, rgba);
    return {rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0, rgba[3] / 255.0};
}

// Every case goes through PlanEffect and Replay on one side and the software pixel maths on the
// other, over the same opaque destination. The cases mix gray and coloured tints, partial alpha,
// the ends of the fill range and untextured draws.
TEST(EffectPasses, ReplayedPassesGiveTheSoftwareRenderersColours) {
    struct Case {
        DrawEffect effect;
        Color tint;
        Straight texel;
        bool textured;
    };
    const Straight dst{0.2, 0.35, 0.7, 1};
    const Case cases[] = {
        {{}, Color::White(), {0.8, 0.4, 0.2, 1}, true},
        {{}, {0.5, 1, 0.25, 0.5}, {0.8, 0.4, 0.2, 0.6}, true},
        {DrawEffect::Grayscale(), Color::White(), {0.9, 0.1, 0.4, 1}, true},
        {DrawEffect::Grayscale(), {0.5, 0.5, 0.5, 1}, {0.9, 0.1, 0.4, 0.7}, true},
        {DrawEffect::Grayscale(), {1, 0.2, 0.6, 0.9}, {0.9, 0.1, 0.4, 0.7}, true},
        {DrawEffect::Grayscale(), {0.1, 0.9, 0.3, 1}, {0.2, 0.8, 1, 1}, true},
        {DrawEffect::FillPhase(0.25f), Color::White(), {0.9, 0.1, 0.4, 1}, true},
        {DrawEffect::FillPhase(0.75f), {1, 0.2, 0.6, 0.5}, {0.9, 0.1, 0.4, 0.8}, true},
        {DrawEffect::FillPhase(1), {0.3, 0.2, 0.6, 1}, {0.9, 0.1, 0.4, 0.8}, true},
        {DrawEffect::FillPhase(2), {0.3, 0.2, 0.6, 1}, {0.9, 0.1, 0.4, 0.8}, true},  // clamped to 1
        {DrawEffect::Grayscale(), {1, 0.2, 0.6, 0.9}, {}, false},
        {DrawEffect::FillPhase(0.5f), {1, 0.2, 0.6, 0.9}, {}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // Only the colour channels decide this. A tint with equal channels scales gray by one
        // factor, whatever its alpha.
        const bool grayTint = c.tint.r == c.tint.g && c.tint.g == c.tint.b;
        const EffectPlan plan = PlanEffect(c.effect, c.textured, grayTint);
        const Straight got = Replay(plan, c.texel, c.tint, c.effect.amount, dst, c.textured);
        const Straight want = Reference(c.effect, c.texel, c.tint, dst, c.textured);
        // The reference rounds to bytes at several steps, premultiplying included, while the
        // replay never does, hence the tolerance of two and a half byte steps.
        EXPECT_NEAR(got.r, want.r, 2.5 / 255);
        EXPECT_NEAR(got.g, want.g, 2.5 / 255);
        EXPECT_NEAR(got.b, want.b, 2.5 / 255);
    }
}

// Guards the cost of frequent draws: the colour comparison above would still pass if a plan used
// more passes than it needs. A fill of 0 must cost no more than no effect, and an untextured draw
// is one flat colour, so one pass can carry it.
TEST(EffectPasses, CommonDrawsTakeOnePass) {
    EXPECT_EQ(PlanEffect({}, true, false).count, 1);
    EXPECT_EQ(PlanEffect(DrawEffect::FillPhase(0), true, false).count, 1);
    EXPECT_EQ(PlanEffect(DrawEffect::Grayscale(), true, true).count, 1);
    EXPECT_EQ(PlanEffect(DrawEffect::Grayscale(), false, false).count, 1);
    EXPECT_EQ(PlanEffect(DrawEffect::FillPhase(0.5f), false, false).count, 1);
}

}  // namespace
}  // namespace engine
