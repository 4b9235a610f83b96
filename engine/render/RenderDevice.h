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
    // Begins a frame that clears and draws again only `areas` (frame units, origin bottom-left, as
    // DamagedAreas gives them) and keeps the rest of the last frame. False, with nothing begun, when
    // the device keeps no whole frame of this size to draw over: then BeginFrame must be used.
    virtual bool BeginPartialFrame(int /*width*/, int /*height*/, Color /*clear*/,
                                   const std::vector<Rect>& /*areas*/) {
        return false;
    }
    // The list is read during the call; the caller may clear and reuse it afterwards.
    virtual void Submit(const DrawList& list) = 0;
    virtual void EndFrame() = 0;

    // The last ended frame as straight-alpha RGBA8, top row first (as in PNG files).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba) const = 0;
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;
};

}  // namespace engine
