// The engine's font library on SDL2_ttf. SDL_ttf needs no window or video driver, so headless runs
// rasterize text with it too and their screenshots match the window's text.
#pragma once

#include "engine/render/FontFace.h"

namespace engine {

class TtfFontLoader final : public FontLoader {
  public:
    TtfFontLoader();
    ~TtfFontLoader() override;
    TtfFontLoader(const TtfFontLoader&) = delete;
    TtfFontLoader& operator=(const TtfFontLoader&) = delete;

    bool ready() const override { return ready_; }
    std::unique_ptr<FontFace> Open(const std::string& path, int pixelSize, int outline,
                                   std::string& error) override;

  private:
    bool ready_ = false;
};

}  // namespace engine
