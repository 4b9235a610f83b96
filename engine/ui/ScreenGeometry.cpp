/*
 * Finds an object's pixel rect, and from it the centre point. A rect on a canvas is tried first,
 * then a box collider, then a circle, then the bare position. The world cases go through the main
 * camera and give null without one.
 */
#include "engine/ui/ScreenGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::optional<Vec2> WorldToScreen(Vec2 world) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint({world.x, world.y, 0}).xy();
}

std::optional<Rect> ScreenRectOf(const GameObject& o) {
    if (const RectTransform* r = o.transform().rect()) {
        if (Canvas* canvas = Canvas::Of(o)) return canvas->CanvasToScreen(r->worldRect());
    }
    if (auto* box = o.GetComponent<BoxCollider2D>()) {
        Vec2 c = box->worldCenter();
        // Size 2 × 4 at scale 0.5 gives half extents of 0.5 × 1.
        Vec2 half = Vec2::Scale(box->size, o.transform().lossyScale()) * 0.5f;
        auto lo = WorldToScreen(c - half), hi = WorldToScreen(c + half);
        if (!lo || !hi) return std::nullopt;
        return Rect{lo->x, lo->y, hi->x - lo->x, hi->y - lo->y};
    }
    if (auto* circle = o.GetComponent<CircleCollider2D>()) {
        Vec2 c = circle->worldCenter();
        Vec2 s = o.transform().lossyScale();
        // The larger axis scale applies to both directions: radius 1 at scale (2, 1) gives 2.
        float r = circle->radius * std::max(s.x, s.y);
        auto lo = WorldToScreen(c - Vec2{r, r}), hi = WorldToScreen(c + Vec2{r, r});
        if (!lo || !hi) return std::nullopt;
        return Rect{lo->x, lo->y, hi->x - lo->x, hi->y - lo->y};
    }
    auto p = WorldToScreen(o.transform().position().xy());
    if (!p) return std::nullopt;
    // With no extent to measure, the rect is empty and its centre is the position itself.
    return Rect{p->x, p->y, 0, 0};
}

std::optional<Vec2> ScreenPointOf(const GameObject& o) {
    auto r = ScreenRectOf(o);
    if (!r) return std::nullopt;
    return r->center();
}

}  // namespace engine
