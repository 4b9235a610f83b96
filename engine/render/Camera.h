// Orthographic camera: `orthographicSize` is half the visible height in world units; the width
// follows the screen's aspect. Converts between screen pixels (origin bottom-left) and the world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public ComponentT<Camera> {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    bool isMain = true;  // the "MainCamera" tag

    // The first enabled main camera of the current World, else the first enabled camera.
    static Camera* main();

    Vec2 viewSize() const;  // world units visible, width and height
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Rect worldViewRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
