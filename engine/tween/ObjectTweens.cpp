/*
 * Builds each tween from a getter and a setter that capture a plain pointer to the object, then
 * sets that same pointer as the tween's target so it can be found by object.
 */
#include "engine/tween/ObjectTweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"

namespace engine {

Tween MoveTo(Transform& transform, Vec3 end, double duration) {
    Transform* t = &transform;
    return To([t] { return t->position(); }, [t](Vec3 p) { t->SetPosition(p); }, end, duration).SetTarget(t);
}

Tween LocalMoveTo(Transform& transform, Vec3 end, double duration) {
    Transform* t = &transform;
    return To([t] { return t->localPosition(); }, [t](Vec3 p) { t->SetLocalPosition(p); }, end, duration)
        .SetTarget(t);
}

Tween ScaleTo(Transform& transform, Vec2 end, double duration) {
    Transform* t = &transform;
    return To([t] { return t->localScale(); }, [t](Vec2 s) { t->SetLocalScale(s); }, end, duration)
        .SetTarget(t);
}

// Writes the field directly with no clamping here, so `end` should be a valid fill amount.
Tween FillTo(Image& image, float end, double duration) {
    Image* i = &image;
    return To([i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, end, duration).SetTarget(i);
}

}  // namespace engine
