// What a renderer offers the engine: a frame is begun with its size and clear colour, draw lists are
// submitted in order, and the frame is ended. Implemented in software (SoftwareRenderer) and later on
// the GPU through SDL; both play back the same DrawList.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    virtual void BeginFrame(int width, int height, Color clear) = 0;
    // The list is read during the call; the caller may clear and reuse it afterwards.
    virtual void Submit(const DrawList& list) = 0;
    virtual void EndFrame() = 0;

    // The last ended frame as straight-alpha RGBA8, top row first (as in PNG files).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba) const = 0;
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;
};

}  // namespace engine
