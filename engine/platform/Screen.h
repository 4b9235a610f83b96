// Screen: the size of the drawable area in pixels, the part of it clear of notches and rounded
// corners (the safe area), its density and its orientation. The backend sets them; everyone else
// reads them through the static functions.
//
// Until a safe area is set it is the whole screen, and it follows the screen through resizes.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
const char* ToString(ScreenOrientation orientation);

class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2520;
    static constexpr float kDefaultDpi = 420.0f;

    static int width();
    static int height();
    static Rect safeArea();
    static float dpi();
    static ScreenOrientation orientation();

    // Sizes below one pixel are ignored with a log line.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    static void SetDpi(float dpi);
    static void SetOrientation(ScreenOrientation orientation);
    // Back to the defaults above.
    static void Reset();

  private:
    struct State {
        int width = kDefaultWidth, height = kDefaultHeight;
        std::optional<Rect> safeArea;
        float dpi = kDefaultDpi;
        ScreenOrientation orientation = ScreenOrientation::Portrait;
    };
    static State& state();
};

}  // namespace engine
