// What text layout needs of a font library: faces opened by file, pixel size and outline, which
// measure a line of UTF-8 and render its glyph coverage. The engine draws text only through these;
// the backend the program links supplies the library (engine/backend/sdl: SDL_ttf, which needs no
// display, so headless runs draw the same text as the window).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One rendered line: `coverage` holds width x height bytes, top row first (0 = no ink). It may be
// empty while the size is known, when the library could not hand the pixels over.
struct GlyphLine {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

class FontFace {
  public:
    virtual ~FontFace() = default;

    // Advance width of the line in pixels; 0 for an empty line or when it cannot be measured.
    virtual int LineWidth(const std::string& utf8) = 0;
    // Distance from one baseline to the next, and the height of one line.
    virtual int LineSkip() const = 0;
    virtual int Height() const = 0;
    // Nothing when the line cannot be rendered.
    virtual std::optional<GlyphLine> Render(const std::string& utf8) = 0;
};

class FontLoader {
  public:
    virtual ~FontLoader() = default;

    // False when the library itself failed to start (then nothing opens).
    virtual bool ready() const = 0;
    // The face at `path` with an em of `pixelSize` pixels and glyphs grown by `outline` pixels; null
    // with `error` set when the file cannot be opened.
    virtual std::unique_ptr<FontFace> Open(const std::string& path, int pixelSize, int outline,
                                           std::string& error) = 0;
};

// The font library of the backend this program links.
std::unique_ptr<FontLoader> MakeSystemFontLoader();

}  // namespace engine
