/*
 * Turns a draw effect into an ordered list of one to four passes and works out the vertex colour
 * each pass needs. PlanEffect picks the texture copy, blend mode and colour rule of each pass;
 * PassVertexColor applies one such rule to one vertex colour. Order matters within a plan: the
 * Over pass comes first because it fades the destination, and the Add passes then build on what it
 * left.
 */
#include "engine/backend/sdl/EffectPasses.h"

#include <algorithm>

namespace engine {
namespace {

// The list must hold at most four passes, the size of the plan's array.
EffectPlan Plan(std::initializer_list<EffectPass> passes) {
    EffectPlan plan;
    for (const EffectPass& p : passes) plan.passes[plan.count++] = p;
    return plan;
}

float Amount(const DrawEffect& effect) {
    return std::clamp(effect.amount, 0.0f, 1.0f);
}

float LumaOf(Color c) {
    return (c.r * kLumaWeightR + c.g * kLumaWeightG + c.b * kLumaWeightB) / 256.0f;
}

}  // namespace

EffectPlan PlanEffect(const DrawEffect& effect, bool textured, bool grayTint) {
    using V = TextureVariant;
    // A fill of zero or less changes nothing, so it is planned as a plain draw with one pass
    // instead of two.
    const EffectKind kind =
        effect.kind == EffectKind::FillPhase && Amount(effect) <= 0 ? EffectKind::None : effect.kind;
    if (!textured) {
        const PassColor color = kind == EffectKind::Grayscale   ? PassColor::Luma
                                : kind == EffectKind::FillPhase ? PassColor::TowardWhite
                                                                : PassColor::Tint;
        return Plan({{V::Base, PassBlend::Over, color}});
    }
    switch (kind) {
        case EffectKind::None:
            return Plan({{V::Base, PassBlend::Over, PassColor::Tint}});
        case EffectKind::Grayscale:
            if (grayTint) return Plan({{V::Gray, PassBlend::Over, PassColor::Tint}});
            // For a white texel and tint (1, 0.5, 0), the three additive passes give 77/256 =
            // 0.301, 0.5 x 150/256 = 0.293 and 0, which sum to 0.594, the luma of the tint.
            return Plan({{V::Gray, PassBlend::Over, PassColor::Black},
                         {V::ChannelR, PassBlend::Add, PassColor::LumaR},
                         {V::ChannelG, PassBlend::Add, PassColor::LumaG},
                         {V::ChannelB, PassBlend::Add, PassColor::LumaB}});
        case EffectKind::FillPhase:
            // With amount 0.25, a tinted channel of 0.8 becomes 0.8 x 0.75 + 0.25 = 0.85.
            return Plan({{V::Base, PassBlend::Over, PassColor::Dimmed},
                         {V::White, PassBlend::Add, PassColor::Flash}});
    }
    return Plan({{V::Base, PassBlend::Over, PassColor::Tint}});
}

Color PassVertexColor(PassColor kind, Color c, float amount) {
    const float f = std::clamp(amount, 0.0f, 1.0f);
    switch (kind) {
        case PassColor::Tint:
            return c;
        case PassColor::Luma: {
            const float l = LumaOf(c);
            return {l, l, l, c.a};
        }
        case PassColor::TowardWhite:
            return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
        case PassColor::Black:
            return {0, 0, 0, c.a};
        case PassColor::LumaR: {
            const float v = c.r * kLumaWeightR / 256.0f;
            return {v, v, v, c.a};
        }
        case PassColor::LumaG: {
            const float v = c.g * kLumaWeightG / 256.0f;
            return {v, v, v, c.a};
        }
        case PassColor::LumaB: {
            const float v = c.b * kLumaWeightB / 256.0f;
            return {v, v, v, c.a};
        }
        case PassColor::Dimmed:
            return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a};
        case PassColor::Flash:
            return {f, f, f, c.a};
    }
    // Only a value outside the enum gets here; its colour passes through unchanged.
    return c;
}

}  // namespace engine
