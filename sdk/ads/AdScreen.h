// AdScreen: the screen measures the simulated SDKs size their ads by: density-independent points
// (160 per inch) against the engine's screen pixels.
#pragma once

#include "engine/platform/Screen.h"

namespace sdk {

inline float ScreenDensity() {
    float dpi = engine::Screen::dpi();
    return dpi > 0 ? dpi / 160.0f : 1.0f;
}
inline int ScreenWidthPoints() {
    return static_cast<int>(engine::Screen::width() / ScreenDensity());
}
inline float PointsToPixels(float points) {
    return points * ScreenDensity();
}

}  // namespace sdk
