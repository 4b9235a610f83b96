/*
 * Gives a renderer its tint, effect and private material, all read through sharedMaterial, and
 * boxes a transformed rect.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/MaterialEffect.h"

namespace engine {

// ownMaterial_ stays null here, so the copy's first material() call clones; until then, changes
// made to the source's material show on the copy too.
Renderer::Renderer(const Renderer& o)
    : Component(o), sortingOrder(o.sortingOrder), color(o.color), sharedMaterial(o.sharedMaterial) {}

Material& Renderer::material() {
    if (!ownMaterial_ || sharedMaterial != ownMaterial_) {
        ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
        sharedMaterial = ownMaterial_;
    }
    return *ownMaterial_;
}

Color Renderer::drawTint() const {
    return TintOf(color, sharedMaterial.get());
}
DrawEffect Renderer::drawEffect() const {
    return EffectOf(sharedMaterial.get());
}

Rect TransformedBounds(const Affine2D& m, const Rect& local) {
    // Under rotation any corner can be the extreme one, so all four are mapped: a unit square
    // turned by 45° gives a box about 1.41 wide.
    const Vec2 corners[4] = {m.Apply(local.min()), m.Apply({local.x + local.w, local.y}),
                             m.Apply(local.max()), m.Apply({local.x, local.y + local.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
