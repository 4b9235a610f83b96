// The pixels a partial frame draws again: the damaged areas of the frame, given in the draw list's
// units with the origin bottom-left, turned into pixel rectangles that do not overlap, so each pixel
// is cleared and drawn once and the bands can share them out between threads.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/software/RasterPrimitive.h"

namespace engine::raster {

// `area` of a frame `frameHeight` units tall, scaled by (scaleX, scaleY) into pixels with rows counted
// from the top, rounded outward to whole pixels and cut to `target`; empty when nothing is left.
PixelBounds AreaPixels(const Rect& area, int frameHeight, double scaleX, double scaleY,
                       const PixelBounds& target);

// The union of `areas` as rectangles that do not overlap.
std::vector<PixelBounds> DisjointAreas(const std::vector<PixelBounds>& areas);

}  // namespace engine::raster
