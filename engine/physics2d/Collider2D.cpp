/*
 * Answers which colliders lie under a world point. Colliders enter a per-type list when enabled
 * and leave it when disabled; the Physics2D queries walk the current World's list and ask each
 * collider's own shape test.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

void Collider2D::OnEnable() {
    ComponentList<Collider2D>::Add(this);
}
void Collider2D::OnDisable() {
    ComponentList<Collider2D>::Remove(this);
}

Vec2 Collider2D::worldCenter() const {
    return transform().localToWorld().Apply(offset);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    // Testing in local space lets the inverse transform handle rotation and scale. Points on the
    // edge count as inside.
    Vec2 p = transform().worldToLocal().Apply(world) - offset;
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Affine2D m = transform().localToWorld();
    Vec2 c = m.Apply(offset);
    // The radius follows the larger axis scale, as 2D engines usually do.
    float sx = Vec2{m.a, m.b}.Length(), sy = Vec2{m.c, m.d}.Length();
    // With radius 0.5 and scale (2, 1) the circle reaches 1 in every direction and does not become
    // an ellipse.
    float r = radius * std::max(sx, sy);
    Vec2 d = world - c;
    return d.x * d.x + d.y * d.y <= r * r;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : ComponentList<Collider2D>::Of(World::Current()))
        if (c->OverlapPoint(world)) hits.push_back(c);
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world) {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : OverlapPointAll(world)) {
        float z = c->transform().position().z;
        // The first hit is taken whatever its z, so the initial bestZ never matters.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

}  // namespace engine
