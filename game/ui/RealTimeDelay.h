// The wait AudioMgr uses to give back a sound copy: `timedelay` seconds of real time, then the
// callback, not cancellable (GameMgr::DelayAction's contract). Real time because audio is not slowed
// by the time scale: a copy then leaves exactly when its clip has ended, paused game or not.
#pragma once

#include <functional>

namespace game {

using DelayActionFn = std::function<void(float timedelay, std::function<void()> callback)>;

// A real-time delayed call on the current TweenManager (a log line, and no call, without one).
DelayActionFn RealTimeDelay();

}  // namespace game
