/*
 * Supplies the default delay function, which runs a callback after a real-time wait on the tween
 * system.
 */
#include "game/ui/RealTimeDelay.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/TweenManager.h"

namespace game {

DelayActionFn RealTimeDelay() {
    return [](float timedelay, std::function<void()> callback) {
        // Checked at each call, not when the function is created, so it may be built before the
        // manager exists.
        if (!engine::TweenManager::Current()) {
            engine::log::Warning("AUDIO: no tween manager is running; a delayed call is dropped");
            return;
        }
        engine::DelayedCall(
            timedelay,
            [cb = std::move(callback)] {
                if (cb) cb();
            },
            /*ignoreTimeScale=*/true);
    };
}

}  // namespace game
