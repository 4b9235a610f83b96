// Draws UI Text components: lays each one out in its rect on the target (size, wrapping, best fit
// and alignment scaled from canvas units to pixels) and adds its outline and glyph quads. The font
// cache and rasteriser are opened at the first text drawn, so frames without text never touch them.
// A text whose layout request is the same as last frame's reuses its layout: measuring and shaping
// are the dear part of text, and most labels stay the same for many frames.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"

namespace engine {

class FontCache;
class Text;
class TextRasterizer;

class TextDrawer {
  public:
    TextDrawer();
    ~TextDrawer();

    // `localToTarget` places the text's own space (its rect around the pivot) on the target.
    void Draw(const Text& text, const Affine2D& localToTarget, const Rect& localRect, DrawList& out);
    // Once per frame, before the texts are drawn: forgets layouts no text has used for a while.
    void BeginFrame();

  private:
    struct Remembered {
        TextLayoutRequest request;
        TextLayoutResult result;
        uint64_t lastFrame = 0;
    };

    void Open();
    const TextLayoutResult& LayoutFor(const Text& text);

    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<TextRasterizer> rasterizer_;
    std::unique_ptr<TextLayout> layout_;
    TextLayoutRequest request_;  // reused, so a label's text buffer is not made anew each frame
    // By component; a new component at a dead one's address only reuses a layout of an equal request.
    std::unordered_map<const Text*, Remembered> remembered_;
    uint64_t frame_ = 0;
};

}  // namespace engine
