// Value tweens as game code writes them: engine::To(getter, setter, end, duration), for floats,
// Vec2, Vec3 and Color. The start is the getter's value at the first update unless SetFrom gives one.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

// On TweenManager::Current(); inert handles without one.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, double duration);
Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration);
Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, double duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, double duration);

}  // namespace engine
