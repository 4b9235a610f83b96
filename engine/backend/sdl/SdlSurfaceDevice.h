// The RenderDevice of a window drawn by the engine's own software renderer (WindowDrawing.h). Frames
// are drawn at the window's pixel size, letterboxed as SDL's logical size would (FitFrame), and
// Present copies only the pixels the frame changed into the window's surface and shows those
// rectangles (SDL_UpdateWindowSurfaceRects). A partial frame redraws only the damaged areas over
// the frame the renderer keeps. The surface may be remade at any time (a resize, a lost buffer);
// the first present after that copies the whole frame and paints the bars.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/WindowLayout.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

class SdlSurfaceDevice final : public RenderDevice {
  public:
    // The window stays the caller's and must outlive the device.
    SdlSurfaceDevice(SDL_Window* window, SoftwareRendererOptions options);

    void BeginFrame(int width, int height, Color clear) override;
    bool BeginPartialFrame(int width, int height, Color clear, const std::vector<Rect>& areas) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;
    // Shows the last ended frame's changes. False when the window has no surface to show them on.
    bool Present();

    bool ReadPixels(std::vector<uint8_t>& rgba) const override { return renderer_.ReadPixels(rgba); }
    int frameWidth() const override { return renderer_.frameWidth(); }
    int frameHeight() const override { return renderer_.frameHeight(); }

    // Where the last frame shows in the window's pixels.
    const FrameViewport& viewport() const { return viewport_; }
    SoftwareRenderer& renderer() { return renderer_; }

  private:
    // The viewport for a width x height frame in the window as it is now; true when it moved.
    bool FitToWindow(int width, int height);
    void CopyArea(SDL_Surface* surface, const PixelArea& area) const;
    static void PaintBars(SDL_Surface* surface, const FrameViewport& v, std::vector<SDL_Rect>& shown);

    SDL_Window* window_;
    SoftwareRenderer renderer_;
    FrameViewport viewport_;
    SDL_Surface* shownOn_ = nullptr;  // the surface the frame was last copied to whole
    int shownWidth_ = 0, shownHeight_ = 0;
    FrameViewport shownViewport_;
    std::vector<SDL_Rect> shown_;
};

}  // namespace engine
