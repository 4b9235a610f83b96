// Shortcuts for the tweens game code runs on engine objects: positions and scales of a Transform,
// the fill amount of an Image. Each tween's target is the object itself, so
// TweenManager::Kill(&transform) or Kill(&image) stops them — which must happen before the object
// is destroyed, as the tween writes through a plain pointer.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Image;
class Transform;

// On TweenManager::Current(); inert handles without one.
Tween MoveTo(Transform& transform, Vec3 end, double duration);       // world position
Tween LocalMoveTo(Transform& transform, Vec3 end, double duration);  // local position
Tween ScaleTo(Transform& transform, Vec2 end, double duration);      // local scale
Tween FillTo(Image& image, float end, double duration);

}  // namespace engine
