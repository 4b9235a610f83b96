// Point queries over the enabled colliders of the current World.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

class Physics2D {
  public:
    // The collider under the point nearest the camera (smallest z); among equals, the one enabled
    // last. Null when none.
    static Collider2D* OverlapPoint(Vec2 world);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
};

}  // namespace engine
