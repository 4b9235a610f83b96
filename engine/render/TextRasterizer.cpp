/*
 * Breaks text into lines, renders them and stacks them into one white image whose alpha is the
 * glyph coverage. Measure and Rasterize both go through BreakLines, so they agree on where lines
 * end; Rasterize then hands the lines to Compose. Finished images sit in a least recently used
 * cache: entries_ holds them in order of use and index_ finds them by key, and the two must change
 * together.
 */
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

int LineWidth(FontFace& font, const std::string& line) {
    return line.empty() ? 0 : font.LineWidth(line);
}

// Empty parts are kept, so "a\n\nb" gives three parts with a blank one between. There is at least
// one part even for empty text, which Compose relies on when it looks at the last line.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Steps over UTF-8 continuation bytes (10xxxxxx), so a cut never lands inside a character. The
// first increment is unconditional, which guarantees progress on malformed text.
size_t NextCodePoint(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Cuts a word too wide for any line into pieces that fit (at least one character each).
std::vector<std::string> SplitWord(FontFace& font, const std::string& word, int wrapWidth) {
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        const size_t next = NextCodePoint(word, i);
        std::string candidate = piece + word.substr(i, next - i);
        // An empty piece takes the character whatever its width; otherwise a character wider than
        // the line would yield empty pieces.
        if (!piece.empty() && LineWidth(font, candidate) > wrapWidth) {
            pieces.push_back(piece);
            piece = word.substr(i, next - i);
        } else {
            piece = std::move(candidate);
        }
        i = next;
    }
    // Pushed even when empty, so the caller can rely on a last piece.
    pieces.push_back(piece);
    return pieces;
}

// Holds whatever affects the pixels; a new TextRun field that does so must be added here. The text
// comes last, so separator bytes inside it cannot shift the fields before it.
std::string CacheKey(const TextRun& run) {
    return run.fontPath + '\x1f' + std::to_string(run.size) + '\x1f' + std::to_string(run.outline) + '\x1f' +
           std::to_string(run.wrapWidth) + '\x1f' + std::to_string(static_cast<int>(run.align)) + '\x1f' +
           run.text;
}

// Copies the coverage of a rendered line into the block (white, alpha = coverage).
void BlitCoverage(const GlyphLine& line, Texture& block, int x0, int y0) {
    // The loops index by width and height, so a buffer of another size would be read out of step
    // or past its end.
    if (line.coverage.size() != static_cast<size_t>(line.width) * line.height) return;
    for (int y = 0; y < line.height; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= block.height) continue;
        const uint8_t* src = line.coverage.data() + static_cast<size_t>(y) * line.width;
        for (int x = 0; x < line.width; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= block.width) continue;
            uint8_t& a = block.rgba[(static_cast<size_t>(ty) * block.width + tx) * 4 + 3];
            // Neighbouring lines can overlap when glyphs are taller than the line skip; taking the
            // larger coverage keeps the later line from erasing the earlier one.
            a = std::max(a, src[x]);
        }
    }
}

}  // namespace

// At least one entry is kept, so Remember does not evict what it has just added.
TextRasterizer::TextRasterizer(FontCache& fonts, size_t capacity)
    : fonts_(fonts), capacity_(std::max<size_t>(1, capacity)) {}

std::vector<std::string> TextRasterizer::BreakLines(FontFace& font, const std::string& text,
                                                    int wrapWidth) const {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Split(text, '\n')) {
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::string current;
        for (const std::string& word : Split(paragraph, ' ')) {
            // An empty `current` is replaced by the word, so spaces at the start of a line vanish,
            // while doubled spaces between words on one line stay.
            std::string candidate = current.empty() ? word : current + ' ' + word;
            if (LineWidth(font, candidate) <= wrapWidth) {
                current = std::move(candidate);
                continue;
            }
            if (!current.empty()) lines.push_back(current);
            std::vector<std::string> pieces = SplitWord(font, word, wrapWidth);
            // All pieces but the last are finished lines; the last stays open so the next word can
            // join it.
            lines.insert(lines.end(), pieces.begin(), pieces.end() - 1);
            current = pieces.back();
        }
        lines.push_back(current);
    }
    return lines;
}

TextMetrics TextRasterizer::Measure(const TextRun& run) {
    FontFace* font = fonts_.Get(run.fontPath, run.size, run.outline);
    if (!font) return {};
    const std::vector<std::string> lines = BreakLines(*font, run.text, run.wrapWidth);
    TextMetrics m;
    m.lines = static_cast<int>(lines.size());
    for (const std::string& line : lines) m.width = std::max(m.width, LineWidth(*font, line));
    // The last line counts with its full height, the others with the line skip: 3 lines with skip
    // 20 and height 24 make 64.
    m.height = (m.lines - 1) * font->LineSkip() + font->Height();
    return m;
}

std::shared_ptr<Texture> TextRasterizer::Compose(FontFace& font, const std::vector<std::string>& lines,
                                                 TextAlign align) const {
    std::vector<std::optional<GlyphLine>> rendered;
    int width = 0;
    for (const std::string& line : lines) {
        std::optional<GlyphLine> s = line.empty() ? std::nullopt : font.Render(line);
        if (s) width = std::max(width, s->width);
        // Blank or failed lines keep an empty slot, because the index in `rendered` decides the
        // row a line is drawn at.
        rendered.push_back(std::move(s));
    }
    const int lineSkip = font.LineSkip();
    int height = (static_cast<int>(lines.size()) - 1) * lineSkip + font.Height();
    if (rendered.back())
        height = std::max(height, (static_cast<int>(lines.size()) - 1) * lineSkip + rendered.back()->height);

    std::shared_ptr<Texture> block;
    if (width > 0 && height > 0) {
        block = std::make_shared<Texture>();
        block->width = width;
        block->height = height;
        // Transparent texels are white rather than black, so filtering with straight alpha does
        // not darken the glyph edges.
        block->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
        for (size_t i = 3; i < block->rgba.size(); i += 4) block->rgba[i] = 0;
        for (size_t i = 0; i < rendered.size(); ++i) {
            if (!rendered[i]) continue;
            const int free = width - rendered[i]->width;
            const int x = align == TextAlign::Left ? 0 : (align == TextAlign::Center ? free / 2 : free);
            BlitCoverage(*rendered[i], *block, x, static_cast<int>(i) * lineSkip);
        }
    }
    return block;
}

std::shared_ptr<const Texture> TextRasterizer::Rasterize(const TextRun& run) {
    std::string key = CacheKey(run);
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the entry to the front without invalidating the iterator held in index_.
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->texture;
    }
    FontFace* font = fonts_.Get(run.fontPath, run.size, run.outline);
    // A missing font is not remembered, so the next call asks for it again; a null image from
    // blank text is cached like any other.
    if (!font) return nullptr;
    std::shared_ptr<Texture> texture = Compose(*font, BreakLines(*font, run.text, run.wrapWidth), run.align);
    if (texture) texture->name = "text:" + run.text.substr(0, 32);
    Remember(std::move(key), texture);
    return texture;
}

void TextRasterizer::Remember(std::string key, std::shared_ptr<const Texture> texture) {
    entries_.push_front({key, std::move(texture)});
    index_[std::move(key)] = entries_.begin();
    // The index entry goes first, since its key is read from the list entry. Callers still holding
    // an evicted texture keep it alive through their shared_ptr.
    while (entries_.size() > capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

}  // namespace engine
