/*
 * Turns a text request into positioned quads. Layout resolves the font, settles the size (through
 * BestFitSize when best fit is on), then has the rasterizer make the text image and, if asked, a
 * larger outline image around the same corner. Measuring and drawing share the run built by
 * RunFor, so a size is judged with the same wrapping it is drawn with. Sizes found by best fit are
 * remembered between calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// On reaching this count the whole map is dropped, which bounds its memory at the cost of
// searching again.
constexpr size_t kMaxRememberedFits = 1024;

// Relies on TextAnchor listing three columns per row, left to right: MiddleRight is 5, and 5 % 3 =
// 2 gives Right.
TextAlign AlignOf(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 1:
            return TextAlign::Center;
        case 2:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

// Lower-left corner of a w x h block anchored in `rect`, on whole pixels.
Vec2 AnchoredCorner(const Rect& rect, TextAnchor anchor, int w, int h) {
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float x = rect.x + (rect.w - static_cast<float>(w)) * 0.5f * static_cast<float>(column);
    // Row 0 is the top but y grows upward, hence 2 - row: a 40-high block in a 100-high rect is
    // raised by 60 for an upper anchor, 30 for a middle one and 0 for a lower one.
    const float y = rect.y + (rect.h - static_cast<float>(h)) * 0.5f * static_cast<float>(2 - row);
    return {std::round(x), std::round(y)};
}

TextRun RunFor(const TextLayoutRequest& request, const std::string& fontPath, int size) {
    TextRun run;
    run.fontPath = fontPath;
    run.size = size;
    run.text = request.text;
    // A width of 0 would turn wrapping off in the rasterizer, so a very narrow rect still wraps at
    // one pixel.
    run.wrapWidth = request.wrap ? std::max(1, static_cast<int>(std::floor(request.rect.w))) : 0;
    run.align = AlignOf(request.anchor);
    return run;
}

}  // namespace

bool TextLayout::Fits(const TextRun& run, const Rect& rect) {
    const TextMetrics m = rasterizer_.Measure(run);
    return m.width <= rect.w && m.height <= rect.h;
}

int TextLayout::BestFitSize(const TextLayoutRequest& request, const std::string& fontPath) {
    const int maxSize = std::max(1, request.fontSize);
    const int minSize = std::clamp(request.minFontSize, 1, maxSize);
    // Measured sizes and the wrap width are whole pixels, so dropping the fraction of the rect's
    // size does not change the answer. The anchor is left out because alignment does not affect
    // the measurement.
    FitKey key{fontPath,
               request.text,
               maxSize,
               minSize,
               request.wrap,
               static_cast<int>(request.rect.w),
               static_cast<int>(request.rect.h)};
    if (auto it = bestFitSizes_.find(key); it != bestFitSizes_.end()) return it->second;

    // The largest size that fits; taller text never fits where shorter did not, so halve the range.
    int lo = minSize, hi = maxSize;
    if (Fits(RunFor(request, fontPath, hi), request.rect)) {
        lo = hi;
    } else {
        while (lo < hi) {
            // Rounding up keeps mid above lo, so the loop ends: with lo 10 and hi 11, mid is 11.
            // If nothing fits, lo stays at the minimum size.
            const int mid = (lo + hi + 1) / 2;
            if (Fits(RunFor(request, fontPath, mid), request.rect))
                lo = mid;
            else
                hi = mid - 1;
        }
    }
    if (bestFitSizes_.size() >= kMaxRememberedFits) bestFitSizes_.clear();
    bestFitSizes_.emplace(std::move(key), lo);
    return lo;
}

TextLayoutResult TextLayout::Layout(const TextLayoutRequest& request) {
    TextLayoutResult result;
    if (request.text.empty()) return result;
    const std::string fontPath =
        request.fontPath.empty() ? rasterizer_.fonts().DefaultFontPath(request.weight) : request.fontPath;
    if (fontPath.empty()) return result;

    const int size = request.bestFit ? BestFitSize(request, fontPath) : std::max(1, request.fontSize);
    TextRun run = RunFor(request, fontPath, size);
    // Measured again because best fit returns the minimum size even when that overflows.
    result.fits = Fits(run, request.rect);
    result.text.texture = rasterizer_.Rasterize(run);
    result.text.fontSize = static_cast<float>(size);
    if (!result.text.texture) return result;

    const int w = result.text.texture->width, h = result.text.texture->height;
    const Vec2 corner = AnchoredCorner(request.rect, request.anchor, w, h);
    result.text.rect = {corner.x, corner.y, static_cast<float>(w), static_cast<float>(h)};

    if (request.outline > 0) {
        run.outline = request.outline;
        result.outline.texture = rasterizer_.Rasterize(run);
        result.outline.fontSize = result.text.fontSize;
        if (result.outline.texture) {
            // Outlined glyphs grow by the outline on every side; centre the layer on the text.
            const float o = static_cast<float>(request.outline);
            result.outline.rect = {corner.x - o, corner.y - o,
                                   static_cast<float>(result.outline.texture->width),
                                   static_cast<float>(result.outline.texture->height)};
        }
    }
    return result;
}

}  // namespace engine
