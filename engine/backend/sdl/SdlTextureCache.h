// The GPU copies of engine Textures for one SDL_Renderer, keyed by Texture::id. A texture is
// uploaded the first time it is drawn and again only when its revision changes; the effect copies
// (EffectTextures.h) are made on first use. Copies whose Texture no longer exists are released by
// Sweep, which the device calls once per frame. While the output shows the frame at half its size or
// less, the copies are made at half resolution (a quarter of the GPU memory and of the texels to
// sample); when the output grows past that, they are made again at full resolution.
//
// Given a way to decode a texture again (SetPixelReloader), the cache drops the CPU pixels of every
// reloadable texture (a packaged image) once its first copy is made, so that a window does not
// hold each image twice; a later variant or resolution decodes the image again.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/EffectTextures.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class SdlTextureCache {
  public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The SDL texture for `variant` of `texture` with `filter` set; null (with one log line per
    // texture) when it cannot be made, e.g. larger than the renderer allows.
    SDL_Texture* Get(const std::shared_ptr<const Texture>& texture, TextureVariant variant,
                     TextureFilter filter);

    // How many output pixels one frame pixel covers (the smaller of the two axes); picks the
    // resolution of the copies made from now on, and remakes the others when it changes.
    void SetOutputScale(float scale);
    bool halfResolution() const { return half_; }

    // The pixels of a reloadable texture decoded afresh; empty when they cannot be had.
    using PixelReloader = TexturePixelReloader;
    void SetPixelReloader(PixelReloader reloader) { reloader_ = std::move(reloader); }

    // Releases the copies of textures that no longer exist.
    void Sweep();
    void Clear();

    size_t size() const { return entries_.size(); }
    // Pixel uploads so far, variants included (each texture revision counts once per variant).
    uint64_t uploads() const { return uploads_; }

  private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        uint32_t revision = 0;
        bool failed = false;
        bool half = false;  // the copies are at half resolution
        std::array<bool, static_cast<size_t>(TextureVariant::Count)> unavailable{};  // could not be made
        std::array<SDL_Texture*, static_cast<size_t>(TextureVariant::Count)> variants{};
        std::array<SDL_ScaleMode, static_cast<size_t>(TextureVariant::Count)> modes{};
    };

    void Refresh(Entry& entry, const Texture& texture);
    SDL_Texture* Upload(Entry& entry, const Texture& texture, TextureVariant variant);
    bool Reloads(const Texture& texture) const { return texture.reloadable && reloader_ != nullptr; }
    // The texture's pixels: its own, or decoded again once they were dropped.
    std::vector<uint8_t> SourcePixels(const Texture& texture) const;
    static void Release(Entry& entry);

    SDL_Renderer* renderer_;
    int maxWidth_ = 0, maxHeight_ = 0;  // 0: no limit
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t uploads_ = 0;
    bool half_ = false;
    PixelReloader reloader_;
};

}  // namespace engine
