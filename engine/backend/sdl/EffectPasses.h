// How the GPU device draws a DrawEffect with nothing but "texel x vertex colour" and the blend modes
// every SDL renderer has. The passes reproduce the software renderer's per-pixel formulas exactly
// up to 8-bit rounding, with straight-alpha blending:
//
//   none        one "over" pass of the texture.
//   grayscale   gray(texel x tint). With a gray tint (r = g = b) that is gray(texel) x tint: one
//               pass of the Gray copy. With a coloured tint the luma does not factor, so it is built
//               as a sum: an "over" pass in black (the destination fades by the draw's alpha), then
//               three additive passes of the channel copies, each tinted by its luma weight times
//               that tint channel.
//   fill phase  texel x tint moved toward white by f: c (1 - f) + f. An "over" pass of the texture
//               tinted by (1 - f), then an additive pass of the White copy tinted by f.
// Untextured draws compute the effect on the vertex colour and need one pass.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/backend/sdl/EffectTextures.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEffect.h"

namespace engine {

enum class PassBlend : uint8_t {
    Over,  // dst = src x srcAlpha + dst x (1 - srcAlpha)
    Add,   // dst = src x srcAlpha + dst, destination alpha kept
};

// What a pass makes of each vertex colour.
enum class PassColor : uint8_t {
    Tint,         // unchanged
    Luma,         // gray of the tint (untextured grayscale)
    TowardWhite,  // the tint moved toward white (untextured fill phase)
    Black,        // rgb 0, alpha kept
    LumaR,        // r, g and b all set to the luma weight of one channel times that channel
    LumaG,
    LumaB,
    Dimmed,  // rgb x (1 - amount)
    Flash,   // rgb = amount
};

struct EffectPass {
    TextureVariant texture = TextureVariant::Base;
    PassBlend blend = PassBlend::Over;
    PassColor color = PassColor::Tint;
    bool operator==(const EffectPass&) const = default;
};

struct EffectPlan {
    std::array<EffectPass, 4> passes{};
    int count = 0;
    std::span<const EffectPass> view() const { return {passes.data(), static_cast<size_t>(count)}; }
};

// `grayTint`: every vertex colour of the draw has r = g = b.
EffectPlan PlanEffect(const DrawEffect& effect, bool textured, bool grayTint);

// The vertex colour of one pass; `amount` is the fill phase amount.
Color PassVertexColor(PassColor kind, Color tint, float amount);

}  // namespace engine
