/*
 * Keeps one set of screen values for the whole process, which the static getters and setters share
 * through state(). SetSize and SetDpi log and drop bad values, leaving the old ones in force,
 * while the safe area and orientation are stored unchecked.
 */
#include "engine/platform/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

const char* ToString(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "Unknown";
}

Screen::State& Screen::state() {
    static State instance;
    return instance;
}

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}
ScreenOrientation Screen::orientation() {
    return state().orientation;
}

Rect Screen::safeArea() {
    const State& s = state();
    // The fallback is computed on each read, so after SetSize(800, 600) with no area set it is 0,
    // 0, 800, 600. An area set explicitly does not change with the size.
    return s.safeArea.value_or(Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)});
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        log::Warning("SCREEN: ignored size " + std::to_string(width) + "x" + std::to_string(height) +
                     "; keeping " + std::to_string(state().width) + "x" + std::to_string(state().height));
        return;
    }
    state().width = width;
    state().height = height;
}

void Screen::SetSafeArea(const Rect& area) {
    state().safeArea = area;
}
void Screen::ClearSafeArea() {
    state().safeArea.reset();
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0)) {
        log::Warning("SCREEN: ignored dpi " + std::to_string(dpi) + "; keeping " +
                     std::to_string(state().dpi));
        return;
    }
    state().dpi = dpi;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    state().orientation = orientation;
}
void Screen::Reset() {
    // A fresh State also drops the safe area.
    state() = State();
}

}  // namespace engine
