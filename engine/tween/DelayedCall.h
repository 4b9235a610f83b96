// The delayed call as game code writes it: engine::DelayedCall(0.5, [] { ... }).SetLoops(-1).
// See TweenManager::DelayedCall for when the callback fires.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// On TweenManager::Current(); an inert handle without one.
Tween DelayedCall(double seconds, std::function<void()> callback, bool ignoreTimeScale = false);

}  // namespace engine
