/*
 * Tests whether a canvas point hits a graphic, and sizes an image to its sprite.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

namespace engine {

bool Graphic::RaycastHit(Vec2 p) const {
    const RectTransform* r = transform().rect();
    if (!r) return false;
    // The canvas root sits unscaled at the origin, so canvas units serve as world coordinates
    // here.
    Vec2 local = transform().worldToLocal().Apply(p);
    if (!r->rect().Contains(local)) return false;
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent()) {
        const Mask* m = o->GetComponent<Mask>();
        // A disabled mask, or one without a rect, clips nothing.
        if (!m || !m->isActiveAndEnabled() || !o->transform().rect()) continue;
        if (!o->transform().rect()->rect().Contains(o->transform().worldToLocal().Apply(p))) return false;
    }
    return true;
}

void Image::SetNativeSize() {
    if (!sprite || !transform().rect()) return;
    transform().rect()->SetSize({sprite->rect.w, sprite->rect.h});
}

}  // namespace engine
