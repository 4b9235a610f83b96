// Reads DrawLists into the software renderer's primitives: resolves textures to their raster copies,
// flips rows to count from the top, clips to the target and the command's clip rect, and recognises
// pairs of triangles that form an axis-aligned rectangle so they take the fast rectangle path.
#pragma once

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/software/RasterPrimitive.h"
#include "engine/render/software/TextureStore.h"

namespace engine::raster {

class PrimitiveBuilder {
  public:
    PrimitiveBuilder(TextureStore& textures, int width, int height, uint64_t frame)
        : textures_(textures), width_(width), height_(height), frame_(frame) {}

    void Append(const DrawList& list, PrimitiveSet& out);

  private:
    struct CommandContext;

    void AppendCommand(const DrawList& list, const DrawCommand& command, PrimitiveSet& out);
    bool TryAppendRect(const CommandContext& ctx, const DrawVertex* corners[6], PrimitiveSet& out);
    void AppendTriangle(const CommandContext& ctx, const DrawVertex* corners[3], PrimitiveSet& out);

    TextureStore& textures_;
    int width_;
    int height_;
    uint64_t frame_;
};

}  // namespace engine::raster
