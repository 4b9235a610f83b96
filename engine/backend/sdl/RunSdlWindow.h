// The window run: opens an SdlWindow letterboxing the screen's logical frame (Screen::width x
// height, 1080 x 2520 unless --size says otherwise), then loops until the window is closed or the
// game asks to quit. Each loop reads SDL events (input, focus, quit), runs one runtime frame with
// the real time elapsed (clamped, FramePacer.h) and presents what the frame's render stage drew,
// paced to Application::targetFrameRate(). Losing focus or being minimised sends the game to the
// background (Runtime::SetForeground(false)); coming back brings it forward. While it runs,
// Application::OpenURL reaches the system browser.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Runtime;

using DrawSceneFn = std::function<void(DrawList& out, int width, int height)>;
using ClearColorFn = std::function<Color()>;

// The process exit status: 0 after a clean quit, 1 when no window could be opened.
int RunSdlWindow(Runtime& runtime, DrawSceneFn drawScene, ClearColorFn clearColor);

}  // namespace engine
