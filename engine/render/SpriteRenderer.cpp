/*
 * Places a sprite around its pivot and draws it; bounds and drawing must apply the same flips, or
 * culling would test the wrong area.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

bool SpriteRenderer::SpriteRect(Rect& out) const {
    if (!sprite || !sprite->texture) return false;
    const Vec2 size = sprite->worldSize();
    float x = -sprite->pivot.x * size.x, y = -sprite->pivot.y * size.y;
    // Mirrors about the pivot: width 2 with pivot 0.25 spans -0.5 to 1.5, flipped -1.5 to 0.5.
    if (flipX) x = -(x + size.x);
    if (flipY) y = -(y + size.y);
    out = {x, y, size.x, size.y};
    return true;
}

Rect SpriteRenderer::bounds() const {
    const Affine2D world = transform().localToWorld();
    Rect local;
    if (!SpriteRect(local)) return {world.tx, world.ty, 0, 0};
    return TransformedBounds(world, local);
}

bool SpriteRenderer::LocalBounds(Rect& out) {
    return SpriteRect(out) && drawTint().a > 0;
}

void SpriteRenderer::Draw(const WorldDrawContext& context) {
    const Affine2D flip{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    // Dereferences sprite unchecked, so LocalBounds must have returned true first.
    context.list.AddSprite(context.localToTarget * flip, *sprite, drawTint(), drawEffect());
}

}  // namespace engine
