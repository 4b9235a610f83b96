// How a scene Material changes a draw: its colour multiplies the renderer's tint, and its shader and
// "_FillPhase" pick the draw effect. A fill phase above zero wins over the grayscale shader, so a
// hit flash still shows on a greyed-out object.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawEffect.h"
#include "engine/render/Material.h"

namespace engine {

inline constexpr const char* kFillPhaseProperty = "_FillPhase";
inline constexpr const char* kGrayscaleShader = "Grayscale";

// No material draws plainly.
DrawEffect EffectOf(const Material* material);
Color TintOf(Color color, const Material* material);

}  // namespace engine
