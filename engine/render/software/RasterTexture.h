// A texture as the software renderer samples it: premultiplied pixels (so bilinear filtering does
// not bleed the colour of transparent texels), plus coarse maps of where it is fully opaque and
// fully transparent, which let the renderer skip what an opaque image hides and what shows nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/software/PixelMath.h"

namespace engine::raster {

class RasterTexture {
  public:
    // An empty texture (zero size) when `source` holds fewer bytes than its size needs.
    explicit RasterTexture(const Texture& source);
    // Texels already premultiplied; empty when `texels` does not hold width x height of them.
    RasterTexture(int width, int height, std::vector<Pixel> texels);
    // From straight RGBA8 pixels, `bytes` long; empty when that is fewer than the size needs.
    RasterTexture(const uint8_t* rgba, size_t bytes, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const Pixel* row(int y) const { return texels_.data() + static_cast<size_t>(y) * width_; }
    const Pixel* texels() const { return texels_.data(); }

    // Whether every texel in the inclusive range (clamped to the texture) has alpha 255, or alpha 0.
    // They look at 4 x 4 blocks, so a range near other texels may get a false "no", never a false "yes".
    bool RegionOpaque(int x0, int y0, int x1, int y1) const {
        return CountIn(notOpaque_, x0, y0, x1, y1) == 0;
    }
    bool RegionTransparent(int x0, int y0, int x1, int y1) const {
        return CountIn(visible_, x0, y0, x1, y1) == 0;
    }

  private:
    static constexpr int kBlockShift = 2;

    // Summed-area table, (blocksX_ + 1) x (blocksY_ + 1), counting blocks that hold some texel of a kind.
    using BlockTable = std::vector<uint32_t>;

    void BuildBlockTables();
    BlockTable SumTable(const std::vector<uint8_t>& flags) const;
    uint32_t CountIn(const BlockTable& table, int x0, int y0, int x1, int y1) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> texels_;
    int blocksX_ = 0;
    int blocksY_ = 0;
    BlockTable notOpaque_;  // blocks with some alpha below 255
    BlockTable visible_;    // blocks with some alpha above 0
};

}  // namespace engine::raster
