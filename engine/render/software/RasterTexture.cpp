/*
 * Turns straight RGBA8 bytes or ready premultiplied texels into the form the rasterizer samples,
 * and answers quickly whether a region is wholly opaque or wholly transparent. Each constructor
 * checks its input before it touches a member, then stores the texels and builds two tables of
 * block counts from them. The region queries in the header only read those tables, so the tables
 * have to be rebuilt if the texels ever change.
 */
#include "engine/render/software/RasterTexture.h"

#include <algorithm>
#include <utility>

namespace engine::raster {

RasterTexture::RasterTexture(const Texture& source)
    : RasterTexture(source.rgba.data(), source.rgba.size(), source.width, source.height) {}

RasterTexture::RasterTexture(const uint8_t* rgba, size_t bytes, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    // Returning before the size is set leaves it at 0 x 0, which is how callers learn of bad input
    // through empty().
    if (bytes < count * 4) return;
    width_ = width;
    height_ = height;
    texels_.resize(count);
    const uint8_t* in = rgba;
    for (size_t i = 0; i < count; ++i, in += 4) texels_[i] = Premultiply(in[0], in[1], in[2], in[3]);
    BuildBlockTables();
}

RasterTexture::RasterTexture(int width, int height, std::vector<Pixel> texels) {
    if (width <= 0 || height <= 0 || texels.size() != static_cast<size_t>(width) * height) return;
    width_ = width;
    height_ = height;
    texels_ = std::move(texels);
    BuildBlockTables();
}

void RasterTexture::BuildBlockTables() {
    const int block = 1 << kBlockShift;
    // Rounds up so that a partial block at the edge counts: a width of 10 gives (10 + 3) >> 2 = 3
    // blocks, the last one two texels wide.
    blocksX_ = (width_ + block - 1) >> kBlockShift;
    blocksY_ = (height_ + block - 1) >> kBlockShift;
    std::vector<uint8_t> notOpaque(static_cast<size_t>(blocksX_) * blocksY_, 0);
    std::vector<uint8_t> visible(notOpaque.size(), 0);
    for (int y = 0; y < height_; ++y) {
        const Pixel* r = row(y);
        const size_t rowBase = static_cast<size_t>(y >> kBlockShift) * blocksX_;
        for (int x = 0; x < width_; ++x) {
            const uint32_t a = PixelAlpha(r[x]);
            if (a != 255) notOpaque[rowBase + (x >> kBlockShift)] = 1;
            if (a != 0) visible[rowBase + (x >> kBlockShift)] = 1;
        }
    }
    notOpaque_ = SumTable(notOpaque);
    visible_ = SumTable(visible);
}

// Each cell is the cell above it plus the running sum of its own row. Row 0 and column 0 stay
// zero, so CountIn can subtract at the texture's edge without a special case.
RasterTexture::BlockTable RasterTexture::SumTable(const std::vector<uint8_t>& flags) const {
    const int stride = blocksX_ + 1;
    BlockTable table(static_cast<size_t>(stride) * (blocksY_ + 1), 0);
    for (int by = 0; by < blocksY_; ++by) {
        uint32_t rowSum = 0;
        for (int bx = 0; bx < blocksX_; ++bx) {
            rowSum += flags[static_cast<size_t>(by) * blocksX_ + bx];
            table[static_cast<size_t>(by + 1) * stride + bx + 1] =
                table[static_cast<size_t>(by) * stride + bx + 1] + rowSum;
        }
    }
    return table;
}

uint32_t RasterTexture::CountIn(const BlockTable& table, int x0, int y0, int x1, int y1) const {
    // An empty texture has no tables to index. A count of 1 makes both region queries answer no,
    // the cautious reply.
    if (empty()) return 1;
    x0 = std::clamp(x0, 0, width_ - 1) >> kBlockShift;
    x1 = std::clamp(x1, 0, width_ - 1) >> kBlockShift;
    y0 = std::clamp(y0, 0, height_ - 1) >> kBlockShift;
    y1 = std::clamp(y1, 0, height_ - 1) >> kBlockShift;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const int stride = blocksX_ + 1;
    auto at = [&](int bx, int by) { return table[static_cast<size_t>(by) * stride + bx]; };
    // The corner at (x0, y0) is taken away twice and so added back once. The unsigned steps may
    // wrap on the way, but the result is still the exact count.
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
}

}  // namespace engine::raster
