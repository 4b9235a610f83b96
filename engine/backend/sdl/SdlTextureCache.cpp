/*
 * Get finds the entry for a texture's id, lets Refresh empty it when the revision or wanted
 * resolution has changed, and calls Upload only for a variant whose slot is still empty. Upload
 * draws its pixels from SourcePixels, which falls back to the reloader once the CPU copy is gone.
 * Failures stay in the entry until the next Refresh, so a texture that cannot be made is not tried
 * and logged again at every draw.
 */
#include "engine/backend/sdl/SdlTextureCache.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextureHalving.h"

namespace engine {

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxWidth_ = info.max_texture_width;
        maxHeight_ = info.max_texture_height;
    }
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it and
// Clear would then release them twice.
SdlTextureCache::~SdlTextureCache() {
    Clear();
}

void SdlTextureCache::Release(Entry& entry) {
    for (SDL_Texture*& t : entry.variants) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

void SdlTextureCache::Clear() {
    for (auto& [id, entry] : entries_) Release(entry);
    entries_.clear();
}

void SdlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextureCache::SetOutputScale(float scale) {
    // A scale of 0.5 halves and 0.6 does not; zero or less counts as full size. Existing entries
    // are untouched until Get next meets them and sees that their half flag differs.
    half_ = scale > 0 && scale <= 0.5f;
}

void SdlTextureCache::Refresh(Entry& entry, const Texture& texture) {
    Release(entry);
    entry.revision = texture.revision;
    entry.half = half_;
    entry.unavailable = {};
    entry.failed = false;
    const bool fits =
        (maxWidth_ <= 0 || texture.width <= maxWidth_) && (maxHeight_ <= 0 || texture.height <= maxHeight_);
    // Widening to size_t first keeps the product from overflowing int. A 256x128 texture needs
    // 131072 bytes, but an empty buffer also passes when the reloader can supply them.
    const bool complete = texture.width > 0 && texture.height > 0 &&
                          (texture.rgba.size() >= static_cast<size_t>(texture.width) * texture.height * 4 ||
                           (texture.rgba.empty() && Reloads(texture)));
    if (!fits || !complete) {
        entry.failed = true;
        log::Warning("RENDER: texture \"" + texture.name + "\" (" + std::to_string(texture.width) + "x" +
                     std::to_string(texture.height) + ") cannot be uploaded: " +
                     (complete ? "larger than the GPU allows (" + std::to_string(maxWidth_) + "x" +
                                     std::to_string(maxHeight_) + "); split it into a sheet"
                               : "its pixel data is incomplete"));
    }
}

std::vector<uint8_t> SdlTextureCache::SourcePixels(const Texture& texture) const {
    const size_t size = static_cast<size_t>(texture.width) * texture.height * 4;
    if (texture.rgba.size() >= size)
        return std::vector<uint8_t>(texture.rgba.begin(),
                                    texture.rgba.begin() + static_cast<ptrdiff_t>(size));
    std::vector<uint8_t> pixels = Reloads(texture) ? reloader_(texture) : std::vector<uint8_t>{};
    // Later steps index by the texture's width and height, so a decoded image of any other size
    // counts as no pixels.
    if (pixels.size() != size) pixels.clear();
    return pixels;
}

SDL_Texture* SdlTextureCache::Upload(Entry& entry, const Texture& texture, TextureVariant variant) {
    std::vector<uint8_t> pixels = SourcePixels(texture);
    if (pixels.empty()) {  // the copies already made still draw
        log::Warning("RENDER: the pixels of texture \"" + texture.name + "\" could not be decoded again");
        // Blocks this variant alone, unlike failed, which makes Get return null for the whole
        // texture.
        entry.unavailable[static_cast<size_t>(variant)] = true;
        return nullptr;
    }
    BleedTransparentTexels(pixels, texture.width, texture.height);
    int width = texture.width, height = texture.height;
    if (entry.half) {
        // HalveTexels needs the full dimensions, so width and height change only afterwards; the
        // variant is then made from the smaller image.
        pixels = HalveTexels(pixels, width, height);
        width = HalvedSize(width);
        height = HalvedSize(height);
    }
    if (variant != TextureVariant::Base) pixels = MakeVariant(pixels, variant);

    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t || SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4) != 0) {
        log::Warning("RENDER: could not upload texture \"" + texture.name + "\": " + SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        entry.failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++uploads_;
    // A packaged image is the cache's alone to read once drawn (Texture::reloadable): the CPU copy goes.
    if (Reloads(texture) && !texture.rgba.empty())
        std::vector<uint8_t>().swap(const_cast<Texture&>(texture).rgba);
    return t;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<const Texture>& texture, TextureVariant variant,
                                  TextureFilter filter) {
    if (!texture) return nullptr;
    auto [it, inserted] = entries_.try_emplace(texture->id);
    Entry& entry = it->second;
    if (inserted) {
        // Held weakly so the cache does not keep the texture alive; Sweep relies on this to notice
        // that it is gone.
        entry.source = texture;
        Refresh(entry, *texture);
    } else if (entry.revision != texture->revision || entry.half != half_) {
        Refresh(entry, *texture);
    }
    if (entry.failed) return nullptr;

    const size_t slot = static_cast<size_t>(variant);
    // A reference into the entry, so assigning Upload's result below also stores it for later
    // draws.
    SDL_Texture*& t = entry.variants[slot];
    if (!t && entry.unavailable[slot]) return nullptr;
    if (!t) {
        t = Upload(entry, *texture, variant);
        if (!t) return nullptr;
        // Records the mode just set on the new texture, so the check below calls SDL only when the
        // filter really differs from the last draw.
        entry.modes[slot] = SDL_ScaleModeLinear;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    const SDL_ScaleMode mode = filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (entry.modes[slot] != mode) {
        SDL_SetTextureScaleMode(t, mode);
        entry.modes[slot] = mode;
    }
    return t;
}

}  // namespace engine
