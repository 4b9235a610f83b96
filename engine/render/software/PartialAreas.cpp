/*
 * Converts damaged areas to pixel rectangles, then cuts their union into strips at every top and
 * bottom edge. Within a strip the set of areas is constant, so merging their columns in an
 * IntervalSet is enough to remove overlaps.
 */
#include "engine/render/software/PartialAreas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/software/IntervalSet.h"

namespace engine::raster {
namespace {

// Clamping first keeps huge or infinite values within what an int can hold.
constexpr double kCoordinateLimit = 1 << 28;

int Floor(double v) {
    return static_cast<int>(std::floor(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}
int Ceil(double v) {
    return static_cast<int>(std::ceil(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

}  // namespace

PixelBounds AreaPixels(const Rect& area, int frameHeight, double scaleX, double scaleY,
                       const PixelBounds& target) {
    const double x = area.x, y = area.y, w = area.w, h = area.h;
    // Written as !(w > 0) so that a NaN size is rejected too.
    if (!std::isfinite(x) || !std::isfinite(y) || !(w > 0) || !(h > 0)) return {};
    // The vertical flip makes the upper edge y + h the first row: with frameHeight 100, y 10, h 20
    // and scale 2, the rows are 140 to 180.
    const PixelBounds pixels{Floor(x * scaleX), Floor((frameHeight - (y + h)) * scaleY),
                             Ceil((x + w) * scaleX), Ceil((frameHeight - y) * scaleY)};
    const PixelBounds cut = pixels.Intersect(target);
    return cut.empty() ? PixelBounds{} : cut;
}

std::vector<PixelBounds> DisjointAreas(const std::vector<PixelBounds>& areas) {
    std::vector<int> edges;
    for (const PixelBounds& a : areas)
        if (!a.empty()) edges.insert(edges.end(), {a.y0, a.y1});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<PixelBounds> out;
    IntervalSet columns;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int y0 = edges[i], y1 = edges[i + 1];
        columns.Clear();
        for (const PixelBounds& a : areas)
            if (!a.empty() && a.y0 <= y0 && a.y1 >= y1) columns.Add(a.x0, a.x1);
        for (const auto& [x0, x1] : columns.items()) {
            // Columns that match a rectangle ending just above grow it: fewer, taller pieces.
            auto above = std::find_if(out.begin(), out.end(), [&](const PixelBounds& r) {
                return r.x0 == x0 && r.x1 == x1 && r.y1 == y0;
            });
            if (above != out.end())
                above->y1 = y1;
            else
                out.push_back({x0, y0, x1, y1});
        }
    }
    return out;
}

}  // namespace engine::raster
