// 2D colliders for point queries: a box or a circle, offset in the object's local space and
// following its position, rotation and scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Component {
  public:
    Vec2 offset{0, 0};
    bool isTrigger = false;

    // Whether the world point lies inside.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The centre in world space (where a touch reaches it).
    Vec2 worldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
  public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
  public:
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace engine
