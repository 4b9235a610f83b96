// TrueType fonts opened through the backend's font library (FontFace.h), cached by file and pixel size. The
// game ships no font file: a list of Debian font paths is tried at run time, and when none is installed text
// simply draws nothing (with one log line).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/FontFace.h"

namespace engine {

enum class FontWeight { Regular, Bold };

class FontCache {
  public:
    // On the system's font library (MakeSystemFontLoader), or on `loader`.
    FontCache();
    explicit FontCache(std::unique_ptr<FontLoader> loader);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `path` with an em of `pixelSize` pixels, its glyphs grown by `outline` pixels,
    // opened once; null when it cannot be opened (logged once per path). Outlined faces are kept
    // apart so that switching outline never flushes a font's glyph cache.
    FontFace* Get(const std::string& path, int pixelSize, int outline = 0);

    // The first installed font of the candidate list for that weight; empty when there is none.
    const std::string& DefaultFontPath(FontWeight weight);

    // Friendlier faces first, DejaVu (always on Debian desktops) last.
    static std::vector<std::string> DefaultCandidates(FontWeight weight);
    // Replaces the candidates for a weight (tests, or a game that ships its own list).
    void SetCandidates(FontWeight weight, std::vector<std::string> paths);

  private:
    std::unique_ptr<FontLoader> loader_;  // outlives the faces it opened
    struct FontKey {
        std::string path;
        int pixelSize;
        int outline;
        auto operator<=>(const FontKey&) const = default;
    };
    std::map<FontKey, std::unique_ptr<FontFace>> fonts_;  // null marks a font that failed to open
    std::map<std::string, bool> failedPaths_;
    std::vector<std::string> candidates_[2];
    std::optional<std::string> resolved_[2];
    bool reportedMissing_ = false;
};

}  // namespace engine
