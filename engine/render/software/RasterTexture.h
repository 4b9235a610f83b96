// A texture as the software renderer samples it: premultiplied pixels (so bilinear filtering does
// not bleed the colour of transparent texels), plus a coarse map of where it is fully opaque, which
// lets the renderer skip whatever an opaque image hides.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/software/PixelMath.h"

namespace engine::raster {

class RasterTexture {
public:
    // An empty texture (zero size) when `source` holds fewer bytes than its size needs.
    explicit RasterTexture(const Texture& source);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const Pixel* row(int y) const { return texels_.data() + static_cast<size_t>(y) * width_; }
    const Pixel* texels() const { return texels_.data(); }

    // Whether every texel in the inclusive range (clamped to the texture) has alpha 255. May answer
    // false for an opaque range near translucent texels (it looks at 4 x 4 blocks), never true wrongly.
    bool RegionOpaque(int x0, int y0, int x1, int y1) const;

private:
    static constexpr int kBlockShift = 2;

    void BuildOpacityTable();

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> texels_;
    int blocksX_ = 0;
    int blocksY_ = 0;
    // Summed-area table, (blocksX_ + 1) x (blocksY_ + 1), counting blocks with any translucent texel.
    std::vector<uint32_t> translucentBlocks_;
};

}  // namespace engine::raster
