// The RenderDevice that draws on the CPU into an RGBA8 buffer: headless runs, screenshots, tests,
// and any machine without a usable GPU. A frame's draw lists are collected until EndFrame, then
// drawn band by band (horizontal strips of 32 rows) on a small thread pool; the output is the same
// whatever the thread count. Opaque rectangles hide what lies under them tile by tile, so stacked
// full-screen panels cost little more than one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct SoftwareRendererOptions {
    int threads = 0;                // 0: one per hardware thread, at most 8
    bool occlusionCulling = true;   // off draws every primitive everywhere (for checking it)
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
