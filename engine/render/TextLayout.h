// Places text inside a UI rect: picks the size (shrinking from the maximum toward a minimum until
// the text fits, when best fit is on), wraps to the rect's width when asked, and aligns the block at
// one of nine anchors. The quads come out on whole pixels, so the glyphs are drawn texel for texel.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextQuad.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextLayoutRequest {
    std::string text;
    std::string fontPath;  // empty: the default font of `weight`
    FontWeight weight = FontWeight::Regular;
    int fontSize = 32;  // pixels; the largest size best fit may pick
    bool bestFit = false;
    int minFontSize = 10;
    bool wrap = true;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    int outline = 0;  // pixels; also produces an outline quad to draw first
    Rect rect;        // target pixels, origin bottom-left
};

struct TextLayoutResult {
    TextQuad text;     // null texture when there is nothing to draw or no font
    TextQuad outline;  // only with an outline
    bool fits = true;  // false when even the smallest allowed size overflows the rect
};

class TextLayout {
  public:
    explicit TextLayout(TextRasterizer& rasterizer) : rasterizer_(rasterizer) {}

    TextLayoutResult Layout(const TextLayoutRequest& request);

  private:
    using FitKey = std::tuple<std::string, std::string, int, int, bool, int, int>;

    bool Fits(const TextRun& run, const Rect& rect);
    int BestFitSize(const TextLayoutRequest& request, const std::string& fontPath);

    TextRasterizer& rasterizer_;
    std::map<FitKey, int> bestFitSizes_;
};

}  // namespace engine
