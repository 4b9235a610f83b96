// The RenderDevice that draws on the CPU into an RGBA8 buffer: headless runs, screenshots, tests,
// and any machine without a usable GPU. A frame's draw lists are collected until EndFrame, then
// drawn band by band (horizontal strips of 16 rows) on a small thread pool; the output is the same
// whatever the thread count. Opaque rectangles hide what lies under them band by band, so stacked
// full-screen panels cost little more than one, and fully transparent parts of images are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct SoftwareRendererOptions {
    int threads = 0;  // 0: one per hardware thread, at most 8
    // Skip what cannot show: parts hidden under opaque rectangles and fully transparent texels.
    // Off draws every primitive over its whole extent (to check that skipping changes nothing).
    bool skipInvisible = true;
};

class SoftwareRenderer final : public RenderDevice {
  public:
    explicit SoftwareRenderer(SoftwareRendererOptions options = {});
    ~SoftwareRenderer() override;

    void BeginFrame(int width, int height, Color clear) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;

    bool ReadPixels(std::vector<uint8_t>& rgba) const override;
    int frameWidth() const override;
    int frameHeight() const override;

    int threads() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
