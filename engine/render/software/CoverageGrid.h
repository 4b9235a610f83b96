// Which primitive last paints each 32 x 32 tile of the target solid. Anything drawn before that
// primitive in the tile is hidden, so the renderer skips it there; a covered tile needs no clear.
// Only rectangles are considered: they are what full-screen panels, buttons and tiles are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/software/RasterPrimitive.h"

namespace engine::raster {

class CoverageGrid {
public:
    static constexpr int kTileShift = 5;
    static constexpr int kTileSize = 1 << kTileShift;
    static constexpr int32_t kUncovered = -1;

    // With `enabled` false every tile stays uncovered (everything is drawn).
    void Build(const PrimitiveSet& set, int width, int height, bool enabled);

    int tilesX() const { return tilesX_; }
    int tilesY() const { return tilesY_; }
    // Index of the primitive that paints the tile opaquely last, or kUncovered.
    int32_t CoveredBy(int tileX, int tileY) const { return cover_[static_cast<size_t>(tileY) * tilesX_ + tileX]; }

private:
    bool PaintsTileSolid(const Primitive& prim, const PixelBounds& tile) const;
    void MarkCovered(const Primitive& prim, int32_t index);

    int width_ = 0;
    int height_ = 0;
    int tilesX_ = 0;
    int tilesY_ = 0;
    std::vector<int32_t> cover_;
};

}  // namespace engine::raster
