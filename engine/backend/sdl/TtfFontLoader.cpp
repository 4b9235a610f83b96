/*
 * Opens fonts with SDL_ttf and turns lines of UTF-8 text into sizes and coverage maps. A
 * TtfFontLoader holds the library up, and Open wraps each font in a TtfFace that owns it and
 * closes it. Faces must therefore be destroyed before the last loader quits the library. Render
 * draws in opaque white and keeps just the alpha, leaving colour to whoever draws the line.
 */
#include "engine/backend/sdl/TtfFontLoader.h"

#include <SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

class TtfFace final : public FontFace {
  public:
    explicit TtfFace(TTF_Font* font) : font_(font) {}
    ~TtfFace() override { TTF_CloseFont(font_); }
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    int LineWidth(const std::string& utf8) override {
        int w = 0, h = 0;
        // Text that cannot be measured counts as zero wide.
        return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : 0;
    }
    int LineSkip() const override { return TTF_FontLineSkip(font_); }
    int Height() const override { return TTF_FontHeight(font_); }

    std::optional<GlyphLine> Render(const std::string& utf8) override {
        SDL_Surface* line = TTF_RenderUTF8_Blended(font_, utf8.c_str(), {255, 255, 255, 255});
        if (!line) return std::nullopt;
        // The size is set before the pixels are read; if converting or locking fails, coverage
        // stays empty.
        GlyphLine out{line->w, line->h, {}};
        CopyCoverage(line, out);
        SDL_FreeSurface(line);
        return out;
    }

  private:
    // The alpha of the rendered line, read through RGBA32 whatever format the library chose.
    static void CopyCoverage(SDL_Surface* line, GlyphLine& out) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return;
        if (SDL_LockSurface(rgba) == 0) {
            out.coverage.resize(static_cast<size_t>(rgba->w) * rgba->h);
            for (int y = 0; y < rgba->h; ++y) {
                const auto* src =
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
                for (int x = 0; x < rgba->w; ++x)
                    out.coverage[static_cast<size_t>(y) * rgba->w + x] = src[x * 4 + 3];
            }
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
    }

    TTF_Font* font_;
};

}  // namespace

// TTF_Init counts its callers, so every loader may init and quit independently.
TtfFontLoader::TtfFontLoader() : ready_(TTF_Init() == 0) {
    if (!ready_) log::Error(std::string("RENDER: TTF_Init failed: ") + TTF_GetError());
}

TtfFontLoader::~TtfFontLoader() {
    // A failed TTF_Init was not counted, so it must not be matched by a quit.
    if (ready_) TTF_Quit();
}

std::unique_ptr<FontFace> TtfFontLoader::Open(const std::string& path, int pixelSize, int outline,
                                              std::string& error) {
    TTF_Font* font = ready_ ? TTF_OpenFont(path.c_str(), pixelSize) : nullptr;
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return std::make_unique<TtfFace>(font);
}

std::unique_ptr<FontLoader> MakeSystemFontLoader() {
    return std::make_unique<TtfFontLoader>();
}

}  // namespace engine
