// Reads DrawLists into the software renderer's primitives: resolves textures to their raster copies,
// flips rows to count from the top, clips to the target and the command's clip rect, and recognises
// pairs of triangles that form an axis-aligned rectangle so they take the fast rectangle path.
// Positions are in the draw list's units and are scaled to the target's pixels on each axis.
#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/software/RasterPrimitive.h"
#include "engine/render/software/ResampledRects.h"
#include "engine/render/software/TextureStore.h"

namespace engine::raster {

class PrimitiveBuilder {
  public:
    // A width x height frame (draw list units) drawn into pixelWidth x pixelHeight pixels.
    // With `resampled`, shrunk rectangles that stay put are given their sampled blocks.
    PrimitiveBuilder(TextureStore& textures, int width, int height, int pixelWidth, int pixelHeight,
                     uint64_t frame, ResampledRects* resampled = nullptr);

    void Append(const DrawList& list, PrimitiveSet& out);

  private:
    struct CommandContext;

    void AppendCommand(const DrawList& list, const DrawCommand& command, PrimitiveSet& out);
    bool TryAppendRect(const CommandContext& ctx, const DrawVertex* corners[6], PrimitiveSet& out);
    void AppendTriangle(const CommandContext& ctx, const DrawVertex* corners[3], PrimitiveSet& out);

    TextureStore& textures_;
    int height_;  // units: rows are flipped before they are scaled
    int pixelWidth_;
    int pixelHeight_;
    double scaleX_;
    double scaleY_;
    bool scaled_;  // scaled output samples every texture bilinearly
    uint64_t frame_;
    ResampledRects* resampled_;
};

}  // namespace engine::raster
