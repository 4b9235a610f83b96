// The clocks of a frame: game time (scaled, stands still at time scale 0), real time and the frame
// count. `Time` reads the current World's clock, as game code expects from a global clock.
#pragma once

#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;               // game seconds since start
    double realtime = 0;           // real seconds since start
    double deltaTime = 0;          // game seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;
    uint64_t frameCount = 0;
};

class Time {
  public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    // See World::HoldTimeScale: the clock stops; SetTimeScale meanwhile takes effect at the release.
    static void HoldTimeScale();
    static void ReleaseTimeScale();
    static bool timeScaleHeld();
    static uint64_t frameCount();
};

}  // namespace engine
