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

FontCache::FontCache() {
    // TTF_Init counts its callers, so every cache may init and quit independently.
    ready_ = TTF_Init() == 0;
    if (!ready_) log::Error(std::string("RENDER: TTF_Init failed: ") + TTF_GetError());
    candidates_[0] = DefaultCandidates(FontWeight::Regular);
    candidates_[1] = DefaultCandidates(FontWeight::Bold);
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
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
        if (std::filesystem::is_regular_file(path, ec)) {
            resolved = path;
            return *resolved;
        }
    }
    // A missing bold face falls back to the regular one before giving up.
    if (weight == FontWeight::Bold) {
        resolved = DefaultFontPath(FontWeight::Regular);
        return *resolved;
    }
    if (!reportedMissing_) log::Warning("RENDER: no TrueType font found");
    reportedMissing_ = true;
    resolved = std::string();
    return *resolved;
}

TTF_Font* FontCache::Get(const std::string& path, int pixelSize, int outline) {
    if (!ready_ || path.empty() || pixelSize <= 0) return nullptr;
    FontKey key{path, pixelSize, std::max(0, outline)};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (!failedPaths_[path]) log::Warning("RENDER: cannot open font " + path + ": " + TTF_GetError());
        failedPaths_[path] = true;
    } else if (key.outline > 0) {
        TTF_SetFontOutline(font, key.outline);
    }
    fonts_[std::move(key)] = font;
    return font;
}

}  // namespace engine
