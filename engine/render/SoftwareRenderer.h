// The RenderDevice that draws on the CPU into an RGBA8 buffer: headless runs, screenshots, tests,
// and any machine without a usable GPU. A frame's draw lists are collected until EndFrame, then
// drawn band by band (horizontal strips of 16 rows) on a small thread pool; the output is the same
// whatever the thread count. Opaque rectangles hide what lies under them band by band, so stacked
// full-screen panels cost little more than one, and fully transparent parts of images are skipped.
//
// A window draws frames scaled to its own pixel size (SetPixelSize) and, over the frame it keeps,
// draws again only the damaged areas (BeginPartialFrame); changedAreas() says what to copy out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

struct SoftwareRendererOptions {
    int threads = 0;  // 0: one per hardware thread, at most 8
    // Skip what cannot show: parts hidden under opaque rectangles and fully transparent texels.
    // Off draws every primitive over its whole extent (to check that skipping changes nothing).
    bool skipInvisible = true;
};

struct PixelArea {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, origin top-left
};

class SoftwareRenderer final : public RenderDevice {
  public:
    explicit SoftwareRenderer(SoftwareRendererOptions options = {});
    ~SoftwareRenderer() override;

    // Frames of width x height (the draw lists' units) are drawn into pixelWidth x pixelHeight
    // pixels, scaled on each axis. 0 x 0 (the default): one pixel per unit, as headless runs draw.
    void SetPixelSize(int pixelWidth, int pixelHeight);

    void BeginFrame(int width, int height, Color clear) override;
    bool BeginPartialFrame(int width, int height, Color clear, const std::vector<Rect>& areas) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;

    // The frame at its size in units; sampled from the pixels when they are scaled.
    bool ReadPixels(std::vector<uint8_t>& rgba) const override;
    int frameWidth() const override;
    int frameHeight() const override;

    // After EndFrame: the pixel areas the frame wrote (one, the whole buffer, for a whole frame).
    const std::vector<PixelArea>& changedAreas() const;
    // Premultiplied pixels, pixelWidth() x pixelHeight(), top row first; each uint32_t holds r in
    // its low byte as raster::PackPixel does.
    const uint32_t* pixels() const;
    int pixelWidth() const;  // = frameWidth() when unscaled
    int pixelHeight() const;

    // With a reloader set, a reloadable texture (Texture::reloadable, a packaged image) drops its
    // own rgba once the renderer has its raster copy; a later copy (new revision, new resolution)
    // gets the pixels from the reloader.
    void SetPixelReloader(TexturePixelReloader reloader);

    int threads() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
