// The desktop (and later phone) window: an SDL window with its SDL_Renderer, GPU accelerated when
// the system offers it, SDL's software renderer otherwise; or, drawn by the engine's own software
// renderer (WindowDrawing.h), with no renderer at all but the window's surface. Portrait and resizable; it
// opens at a size that fits the display (WindowLayout.h) or fullscreen on the desktop's resolution. The video
// subsystem is brought up by Create and released with the window; audio is not touched.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/WindowDrawing.h"
#include "engine/render/Texture.h"

namespace engine {

struct SdlWindowOptions {
    std::string title = "Beat Stage";
    int frameWidth = 1080;  // the logical frame, letterboxed into the window
    int frameHeight = 2520;
    bool fullscreen = false;
    bool vsync = false;
    bool hidden = false;  // tests
    WindowDrawing drawing = WindowDrawing::Gpu;
    std::string appId{};  // the desktop's name for the program (window class), as its desktop entry
};

class SdlWindow {
  public:
    // Null with `error` set when no window or renderer can be made (no display, no video driver).
    static std::unique_ptr<SdlWindow> Create(const SdlWindowOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // Null when the window is drawn in software onto its surface.
    SDL_Renderer* renderer() const { return renderer_; }
    bool accelerated() const { return accelerated_; }
    const std::string& rendererName() const { return rendererName_; }

    // Shows what the renderer drew since the last present (a window drawn on its surface shows
    // what its device copied there instead: SdlSurfaceDevice::Present).
    void Present();
    // The icon the desktop shows for the window (straight RGBA). False when SDL refuses the image.
    bool SetIcon(const Texture& icon);
    // Between a window and fullscreen on the desktop's resolution; true when now fullscreen.
    bool ToggleFullscreen();
    bool fullscreen() const;
    // Minimised or hidden: nothing drawn would be seen.
    bool obscured() const;

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool videoUp_ = false;
    std::string rendererName_;
};

}  // namespace engine
