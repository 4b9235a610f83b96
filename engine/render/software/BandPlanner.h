// Decides, for one horizontal band of the target, which columns of each primitive are worth drawing.
// Walking the draw order backwards it keeps the columns that opaque rectangles have claimed for the
// whole band, drops what lies beneath them, and drops stretches whose texels are all transparent.
// What is left is then drawn in draw order; the pixels are the same as drawing everything, only
// cheaper.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/software/IntervalSet.h"
#include "engine/render/software/RasterPrimitive.h"

namespace engine::raster {

inline constexpr int kBandShift = 4;
inline constexpr int kBandRows = 1 << kBandShift;

struct DrawWindow {
    uint32_t primitive = 0;
    int x0 = 0, x1 = 0;   // columns; the rows are the band's rows inside the primitive
    bool opaque = false;  // every pixel gets alpha 255 (kept apart so copies stay plain copies)
};

class BandPlanner {
  public:
    // `bin` lists, in draw order, the primitives that may touch `area` (rows of one band at most).
    // Fills `windows` in draw order, each inside `area`, and `uncovered` with the columns of `area`
    // that still need the clear colour.
    void Plan(const PrimitiveSet& set, const std::vector<uint32_t>& bin, const PixelBounds& area,
              bool skipInvisible, std::vector<DrawWindow>& windows,
              std::vector<IntervalSet::Interval>& uncovered);

  private:
    enum class Coverage { Transparent, Mixed, Opaque };

    Coverage Classify(const PrimitiveSet& set, const Primitive& prim, const PixelBounds& window) const;
    // Splits [x0, x1) until each piece is uniformly transparent or opaque, or narrow.
    void Split(const PrimitiveSet& set, uint32_t index, const PixelBounds& rows, int x0, int x1,
               bool occludes);

    IntervalSet covered_;
    std::vector<IntervalSet::Interval> visible_;
    std::vector<IntervalSet::Interval> claimed_;
    std::vector<DrawWindow>* windows_ = nullptr;
};

}  // namespace engine::raster
