/*
 * Turns a material into draw arguments: a null material changes nothing, a fill phase above 1 is
 * held at 1, and zero or less counts as none.
 */
#include "engine/render/MaterialEffect.h"

namespace engine {

DrawEffect EffectOf(const Material* material) {
    if (!material) return {};
    const float fill = material->GetFloat(kFillPhaseProperty, 0);
    if (fill > 0) return DrawEffect::FillPhase(fill < 1 ? fill : 1);
    if (material->shader == kGrayscaleShader) return DrawEffect::Grayscale();
    return {};
}

Color TintOf(Color color, const Material* material) {
    return material ? color * material->color : color;
}

}  // namespace engine
