// Something drawn on a canvas inside its RectTransform, with a colour, and optionally hit by
// pointer raycasts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    MaterialPtr material;

    // Whether a point in canvas units lies on this graphic (inside its rect and every parent mask).
    bool RaycastHit(Vec2 canvasPoint) const;
};

}  // namespace engine
