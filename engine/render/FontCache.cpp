/*
 * Finds an installed font file for each weight and opens faces on demand through a FontLoader.
 * DefaultFontPath remembers its answer for a weight until SetCandidates replaces that weight's
 * list. Get caches faces by path, size and outline, failures included; the cache owns the faces,
 * so callers must not delete them or use them after it is gone.
 */
#include "engine/render/FontCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

int Slot(FontWeight weight) {
    return weight == FontWeight::Bold ? 1 : 0;
}

}  // namespace

FontCache::FontCache() : FontCache(MakeSystemFontLoader()) {}

FontCache::FontCache(std::unique_ptr<FontLoader> loader) : loader_(std::move(loader)) {
    candidates_[0] = DefaultCandidates(FontWeight::Regular);
    candidates_[1] = DefaultCandidates(FontWeight::Bold);
}

FontCache::~FontCache() {
    // Destroys the faces while the loader that opened them is still alive.
    fonts_.clear();
}

std::vector<std::string> FontCache::DefaultCandidates(FontWeight weight) {
    if (weight == FontWeight::Bold)
        return {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
                "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
            "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
            "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

void FontCache::SetCandidates(FontWeight weight, std::vector<std::string> paths) {
    candidates_[Slot(weight)] = std::move(paths);
    resolved_[Slot(weight)].reset();
}

const std::string& FontCache::DefaultFontPath(FontWeight weight) {
    std::optional<std::string>& resolved = resolved_[Slot(weight)];
    if (resolved) return *resolved;
    std::error_code ec;
    for (const std::string& path : candidates_[Slot(weight)]) {
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(path, ec)) {
            resolved = path;
            return *resolved;
        }
    }
    // A missing bold face falls back to the regular one before giving up.
    if (weight == FontWeight::Bold) {
        // Recurses once at most, since Regular has no fallback of its own.
        resolved = DefaultFontPath(FontWeight::Regular);
        return *resolved;
    }
    if (!reportedMissing_) log::Warning("RENDER: no TrueType font found");
    reportedMissing_ = true;
    // The empty path is remembered too, so the disk is not searched again; Get turns it down.
    resolved = std::string();
    return *resolved;
}

FontFace* FontCache::Get(const std::string& path, int pixelSize, int outline) {
    if (!loader_ || !loader_->ready() || path.empty() || pixelSize <= 0) return nullptr;
    // Negative outlines are clamped first, so -1 and 0 share one face.
    FontKey key{path, pixelSize, std::max(0, outline)};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    std::string error;
    std::unique_ptr<FontFace> font = loader_->Open(path, pixelSize, key.outline, error);
    if (!font) {
        if (!failedPaths_[path]) log::Warning("RENDER: cannot open font " + path + ": " + error);
        failedPaths_[path] = true;
    }
    // Taken before the move empties `font`. A null is stored as well, so a failed font is not
    // opened again.
    FontFace* opened = font.get();
    fonts_[std::move(key)] = std::move(font);
    return opened;
}

}  // namespace engine
