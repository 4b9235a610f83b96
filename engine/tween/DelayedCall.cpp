/*
 * Passes the call to the current tween manager; without one the callback is dropped and never
 * fires.
 */
#include "engine/tween/DelayedCall.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Tween DelayedCall(double seconds, std::function<void()> callback, bool ignoreTimeScale) {
    TweenManager* m = TweenManager::Current();
    return m ? m->DelayedCall(seconds, std::move(callback), ignoreTimeScale) : Tween();
}

}  // namespace engine
