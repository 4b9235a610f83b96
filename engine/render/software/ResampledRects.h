// Shrunk art that stays put (a scaled window's backdrop, its panels and buttons) costs a bilinear
// blend per pixel every frame, though every frame blends the same texels the same way. A rectangle
// drawn exactly so in two frames running gets its texels sampled once for each of its pixels; later
// frames copy those instead of blending again, and the pixels come out the same. A block goes with
// the first frame that does not draw its rectangle, and blocks stop being made past a memory cap.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/software/RasterPrimitive.h"
#include "engine/render/software/RasterTexture.h"

namespace engine::raster {

class ResampledRects {
  public:
    explicit ResampledRects(size_t maxTexels = kDefaultMaxTexels) : maxTexels_(maxTexels) {}

    // The block for `prim` (a textured, bilinear Rect) when the same rectangle was drawn last frame
    // too; null otherwise. The texture is told apart by its id and revision, and the size of the
    // copy sampled (a half-size copy holds other texels).
    const RasterTexture* Find(const Primitive& prim, uint64_t textureId, uint32_t revision, uint64_t frame);
    // Drops what `frame` did not ask for.
    void EndFrame(uint64_t frame);

    size_t blocks() const;
    size_t texels() const { return texels_; }

    static constexpr size_t kDefaultMaxTexels = 2 << 20;  // 8 MiB

  private:
    struct Key {
        uint64_t texture;
        uint32_t revision;
        int texWidth, texHeight;
        int32_t u0, du, v0, dv;
        int x0, y0, x1, y1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        uint64_t lastFrame = 0;
        std::unique_ptr<RasterTexture> block;  // null until asked for in two frames running
    };

    std::unordered_map<Key, Entry, KeyHash> entries_;
    size_t maxTexels_;
    size_t texels_ = 0;
};

// The texels bilinear sampling reads for each pixel of a Rect, premultiplied, one per pixel of its
// bounds; the same values the row-by-row path blends as it draws.
RasterTexture ResampleRect(const Primitive& prim);

}  // namespace engine::raster
