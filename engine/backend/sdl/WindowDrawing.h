// How the window turns draw lists into pixels. Through SDL_Renderer on the GPU, or with the engine's
// own software renderer, whose changed areas are copied to the window's surface. Without a GPU the
// SDL_Renderer runs on a software GL (Mesa's llvmpipe): that costs 13-20 ms of CPU for every
// presented frame however little changed, some 60 MiB of code, and a tenth of a second to set up.
// The engine's renderer draws only what changed and needs no GL at all, so it is the better choice
// there. The config's "display.renderer" says "gpu", "software" or "auto" (the default): the GPU
// when the system shows a GPU device, software otherwise.
#pragma once

#include <string_view>

namespace engine {

enum class WindowDrawing { Gpu, Software };

// `gpuPresent`: whether the system seems to have a GPU the window could draw with. An unknown
// setting counts as "auto" and sets `unknown`.
WindowDrawing ChooseWindowDrawing(std::string_view setting, bool gpuPresent, bool* unknown = nullptr);

// On Linux: a DRM render node or NVIDIA's device exists, and Mesa is not told to draw in software.
// Elsewhere: true (phones and desktops there always have one).
bool GpuDevicePresent();

const char* WindowDrawingName(WindowDrawing drawing);

}  // namespace engine
