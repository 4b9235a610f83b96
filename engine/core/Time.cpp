/*
 * Forwards to the current World, looked up anew at each call; with none, readings come from a
 * default clock (time 0, scale 1) and changes are dropped.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

static const Clock& Now() {
    static const Clock none;
    return World::Current() ? World::Current()->clock() : none;
}

// A float is coarse for long runs: from 131072 seconds on, neighbouring values are at least 1/64
// second apart, so long spans need timeAsDouble.
float Time::time() {
    return static_cast<float>(Now().time);
}
double Time::timeAsDouble() {
    return Now().time;
}
float Time::deltaTime() {
    return static_cast<float>(Now().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Now().unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Now().realtime);
}
double Time::realtimeAsDouble() {
    return Now().realtime;
}
float Time::timeScale() {
    return Now().timeScale;
}
void Time::SetTimeScale(float scale) {
    if (World::Current()) World::Current()->SetTimeScale(scale);
}
void Time::HoldTimeScale() {
    if (World::Current()) World::Current()->HoldTimeScale();
}
void Time::ReleaseTimeScale() {
    if (World::Current()) World::Current()->ReleaseTimeScale();
}
bool Time::timeScaleHeld() {
    return World::Current() && World::Current()->timeScaleHeld();
}
uint64_t Time::frameCount() {
    return Now().frameCount;
}

}  // namespace engine
