// Turns UTF-8 text into a Texture of white glyphs on transparent (the draw colour tints it), with
// line breaks at '\n' and, given a wrap width, between words (inside a word only when the word
// alone is too wide). Results are cached by font, size, outline, wrap width, alignment and text,
// so a label costs nothing while it stays the same.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextRun {
    std::string fontPath;
    int size = 32;  // em in pixels
    std::string text;
    int wrapWidth = 0;                  // pixels; 0 keeps each line whole
    TextAlign align = TextAlign::Left;  // of the lines within the block
    int outline = 0;                    // pixels added around every glyph (for an outline layer drawn behind)
};

struct TextMetrics {
    int width = 0;
    int height = 0;
    int lines = 0;
};

class TextRasterizer {
  public:
    explicit TextRasterizer(FontCache& fonts, size_t capacity = 256);

    // Size of the block Rasterize would make; zero when the font is missing.
    TextMetrics Measure(const TextRun& run);
    // Null when the font is missing or there is nothing to draw.
    std::shared_ptr<const Texture> Rasterize(const TextRun& run);

    FontCache& fonts() { return fonts_; }
    size_t cachedCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Texture> texture;
    };

    std::vector<std::string> BreakLines(FontFace& font, const std::string& text, int wrapWidth) const;
    std::shared_ptr<Texture> Compose(FontFace& font, const std::vector<std::string>& lines,
                                     TextAlign align) const;
    void Remember(std::string key, std::shared_ptr<const Texture> texture);

    FontCache& fonts_;
    size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace engine
