#include "engine/render/software/CoverageGrid.h"

#include <algorithm>

#include "engine/render/software/RectRasterizer.h"

namespace engine::raster {

void CoverageGrid::Build(const PrimitiveSet& set, int width, int height, bool enabled) {
    width_ = width;
    height_ = height;
    tilesX_ = (width + kTileSize - 1) >> kTileShift;
    tilesY_ = (height + kTileSize - 1) >> kTileShift;
    cover_.assign(static_cast<size_t>(tilesX_) * tilesY_, kUncovered);
    if (!enabled) return;
    // From the top of the stack down: a tile already claimed by a later primitive stays claimed.
    for (size_t i = set.primitives.size(); i-- > 0;) {
        const Primitive& prim = set.primitives[i];
        if (prim.kind != PrimitiveKind::Rect || PixelAlpha(prim.shading.tint) != 255) continue;
        MarkCovered(prim, static_cast<int32_t>(i));
    }
}

void CoverageGrid::MarkCovered(const Primitive& prim, int32_t index) {
    const PixelBounds& b = prim.bounds;
    // Tiles lying wholly inside the bounds; the last row and column of tiles may be cut short by
    // the target's edge.
    const int tx0 = (b.x0 + kTileSize - 1) >> kTileShift;
    const int ty0 = (b.y0 + kTileSize - 1) >> kTileShift;
    const int tx1 = b.x1 == width_ ? tilesX_ : b.x1 >> kTileShift;
    const int ty1 = b.y1 == height_ ? tilesY_ : b.y1 >> kTileShift;
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = tx0; tx < tx1; ++tx) {
            int32_t& cover = cover_[static_cast<size_t>(ty) * tilesX_ + tx];
            if (cover != kUncovered) continue;
            const PixelBounds tile{tx << kTileShift, ty << kTileShift, std::min(width_, (tx + 1) << kTileShift),
                                   std::min(height_, (ty + 1) << kTileShift)};
            if (PaintsTileSolid(prim, tile)) cover = index;
        }
    }
}

bool CoverageGrid::PaintsTileSolid(const Primitive& prim, const PixelBounds& tile) const {
    if (!prim.shading.texture) return true;
    const TexelRange t = RectTexelsRead(prim, tile);
    return prim.shading.texture->RegionOpaque(t.x0, t.y0, t.x1, t.y1);
}

}  // namespace engine::raster
