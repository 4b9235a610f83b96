/*
 * Decides which horizontal spans of a band's primitives need drawing. Plan walks the bin from the
 * topmost primitive down, asks covered_ which spans are still visible, and lets Split cut those
 * into transparent, opaque and mixed pieces using Classify. Opaque pieces of rectangles that fill
 * the area's height are added to covered_ and hide what comes later in the walk. The resulting
 * windows are returned in drawing order, with the spans left uncovered.
 */
#include "engine/render/software/BandPlanner.h"

#include <algorithm>

#include "engine/render/software/RectRasterizer.h"
#include "engine/render/software/TriangleRasterizer.h"

namespace engine::raster {
namespace {

// Narrower pieces are drawn as they are: finding their exact edges costs more than drawing them.
constexpr int kMinPieceWidth = 16;

}  // namespace

BandPlanner::Coverage BandPlanner::Classify(const PrimitiveSet& set, const Primitive& prim,
                                            const PixelBounds& window) const {
    const RasterTexture* texture = prim.shading.texture;
    if (!texture) return PixelAlpha(prim.shading.tint) == 255 ? Coverage::Opaque : Coverage::Mixed;
    TexelRange t;
    if (prim.kind == PrimitiveKind::Rect)
        t = RectTexelsRead(prim, window);
    else
        TriangleTexelsRead(set.triangles[prim.triangleIndex], prim.shading.bilinear, window, t.x0, t.y0, t.x1,
                           t.y1);
    // Tested before the tint, because transparent texels draw nothing whatever the tint; being
    // opaque needs both a full tint alpha and opaque texels.
    if (texture->RegionTransparent(t.x0, t.y0, t.x1, t.y1)) return Coverage::Transparent;
    if (PixelAlpha(prim.shading.tint) == 255 && texture->RegionOpaque(t.x0, t.y0, t.x1, t.y1))
        return Coverage::Opaque;
    return Coverage::Mixed;
}

void BandPlanner::Split(const PrimitiveSet& set, uint32_t index, const PixelBounds& rows, int x0, int x1,
                        bool occludes) {
    const Primitive& prim = set.primitives[index];
    const Coverage c = Classify(set, prim, {x0, rows.y0, x1, rows.y1});
    // Halving separates clear and solid parts: a mixed span of 100 becomes 50, 25, then 12 and 13,
    // where it stops and is drawn as not opaque.
    if (c == Coverage::Mixed && x1 - x0 > kMinPieceWidth) {
        const int mid = x0 + (x1 - x0) / 2;
        Split(set, index, rows, x0, mid, occludes);
        Split(set, index, rows, mid, x1, occludes);
        return;
    }
    if (c == Coverage::Transparent) return;
    const bool opaque = c == Coverage::Opaque;
    DrawWindow* last = windows_->empty() ? nullptr : &windows_->back();
    // The gap left by a skipped transparent piece breaks the x1 == x0 match, so a window never
    // grows across it.
    if (last && last->primitive == index && last->x1 == x0 && last->opaque == opaque)
        last->x1 = x1;  // pieces arrive left to right: extend the previous one
    else
        windows_->push_back({index, x0, x1, opaque});
    if (occludes && c == Coverage::Opaque) claimed_.push_back({x0, x1});
}

void BandPlanner::Plan(const PrimitiveSet& set, const std::vector<uint32_t>& bin, const PixelBounds& area,
                       bool skipInvisible, std::vector<DrawWindow>& windows,
                       std::vector<IntervalSet::Interval>& uncovered) {
    windows.clear();
    uncovered.clear();
    covered_.Clear();
    // Split appends through this pointer, so it must be set before the first call.
    windows_ = &windows;

    // The bin runs from bottom to top, so counting down means whatever lies above a primitive has
    // already claimed its spans.
    for (size_t k = bin.size(); k-- > 0;) {
        const uint32_t index = bin[k];
        const Primitive& prim = set.primitives[index];
        const PixelBounds b = prim.bounds.Intersect(area);
        if (b.empty()) continue;
        // Without skipping, primitives keep their full width, are marked not opaque and claim
        // nothing, so the whole area is reported as uncovered.
        if (!skipInvisible) {
            windows.push_back({index, b.x0, b.x1, false});
            continue;
        }
        // Only a rectangle spanning every row of the area can hide what lies beneath it.
        const bool occludes = prim.kind == PrimitiveKind::Rect && b.y0 == area.y0 && b.y1 == area.y1;
        visible_.clear();
        claimed_.clear();
        covered_.Missing(b.x0, b.x1, visible_);
        for (const auto& [a, c] : visible_) Split(set, index, b, a, c, occludes);
        for (const auto& [a, c] : claimed_) covered_.Add(a, c);
    }
    // Collected from the top of the stack down; drawn from the bottom up.
    std::reverse(windows.begin(), windows.end());
    // Spans without an opaque, full-height rectangle; what lies behind the primitives can show
    // through there.
    covered_.Missing(area.x0, area.x1, uncovered);
}

}  // namespace engine::raster
