/*
 * Keeps the sampled texels of shrunk rectangles that repeat from frame to frame, so they can be
 * copied instead of blended again. Find records every request under a key of texture identity,
 * mapping and bounds, and makes the block once the request has repeated. EndFrame has to run after
 * the frame's last Find, because it drops each entry not stamped with that frame and gives its
 * texels back to the budget.
 */
#include "engine/render/software/ResampledRects.h"

#include <vector>

#include "engine/render/software/BlendedRowCache.h"
#include "engine/render/software/SpanShader.h"

namespace engine::raster {

// Each field is mixed in before the next multiplication, so the order of fields matters.
// Collisions only cost time, since Key equality decides the match.
size_t ResampledRects::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (int64_t v :
         {int64_t{k.revision}, int64_t{k.texWidth}, int64_t{k.texHeight}, int64_t{k.u0}, int64_t{k.du},
          int64_t{k.v0}, int64_t{k.dv}, int64_t{k.x0}, int64_t{k.y0}, int64_t{k.x1}, int64_t{k.y1}})
        h = (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h);
}

// The key leaves out tint and effect, because blocks hold untinted texels and one block can serve
// a rectangle whose tint changes. The map owns the block: the pointer lasts until EndFrame erases
// its entry, and inserting other entries does not move it.
const RasterTexture* ResampledRects::Find(const Primitive& prim, uint64_t textureId, uint32_t revision,
                                          uint64_t frame) {
    const PixelBounds& b = prim.bounds;
    const RasterTexture& texture = *prim.shading.texture;
    const Key key{textureId,
                  revision,
                  texture.width(),
                  texture.height(),
                  prim.rect.u0,
                  prim.rect.du,
                  prim.rect.v0,
                  prim.rect.dv,
                  b.x0,
                  b.y0,
                  b.x1,
                  b.y1};
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    // A key first seen in frame 5 returns null there; in frame 6 the test 5 + 1 == 6 holds and the
    // block is made.
    const bool drawnLastFrame = !added && entry.lastFrame + 1 == frame;
    if (added || (entry.lastFrame != frame && !drawnLastFrame)) {  // new, or back after a gap
        entry.lastFrame = frame;
        return nullptr;
    }
    entry.lastFrame = frame;
    if (!entry.block) {
        const size_t size = static_cast<size_t>(b.x1 - b.x0) * (b.y1 - b.y0);
        // The entry stays without a block, so a later frame tries again once EndFrame has freed
        // room.
        if (texels_ + size > maxTexels_) return nullptr;
        entry.block = std::make_unique<RasterTexture>(ResampleRect(prim));
        texels_ += size;
    }
    return entry.block->empty() ? nullptr : entry.block.get();
}

void ResampledRects::EndFrame(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame == frame) {
            ++it;
            continue;
        }
        if (const RasterTexture* block = it->second.block.get())
            texels_ -= static_cast<size_t>(block->width()) * block->height();
        // erase returns the next valid iterator, which is why the loop header does not advance.
        it = entries_.erase(it);
    }
}

size_t ResampledRects::blocks() const {
    size_t n = 0;
    for (const auto& [key, entry] : entries_) n += entry.block ? 1 : 0;
    return n;
}

// Samples from the corner of the bounds, not from a drawing window, so one block serves any part
// of the rectangle. An empty rectangle or a missing texture gives an empty texture.
RasterTexture ResampleRect(const Primitive& prim) {
    const PixelBounds& b = prim.bounds;
    const int width = b.x1 - b.x0, height = b.y1 - b.y0;
    if (width <= 0 || height <= 0 || !prim.shading.texture) return RasterTexture(0, 0, {});
    SpanInput in;
    in.texture = prim.shading.texture;
    in.u = prim.rect.u0;
    in.du = prim.rect.du;
    BlendedRowCache rows(in, width);
    std::vector<Pixel> texels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int32_t v = static_cast<int32_t>(prim.rect.v0 + static_cast<int64_t>(prim.rect.dv) * y);
        const uint64_t* top = rows.Row(v >> 16);
        const uint64_t* bottom = rows.Row((v >> 16) + 1);
        // The eight bits below the integer part are the weight of the lower row: v = 0x18000 reads
        // rows 1 and 2 with fy = 128.
        const uint64_t fy = (v >> 8) & 0xFF;
        Pixel* out = texels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = MixBlendedRows(top[x], bottom[x], fy);
    }
    return RasterTexture(width, height, std::move(texels));
}

}  // namespace engine::raster
