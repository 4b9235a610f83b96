// The GPU copies of engine Textures for one SDL_Renderer, keyed by Texture::id. A texture is
// uploaded the first time it is drawn and again only when its revision changes; the effect copies
// (EffectTextures.h) are made on first use. Copies whose Texture no longer exists are released by
// Sweep, which the device calls once per frame.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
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
        std::array<SDL_Texture*, static_cast<size_t>(TextureVariant::Count)> variants{};
        std::array<SDL_ScaleMode, static_cast<size_t>(TextureVariant::Count)> modes{};
    };

    void Refresh(Entry& entry, const Texture& texture);
    SDL_Texture* Upload(Entry& entry, const Texture& texture, TextureVariant variant);
    static void Release(Entry& entry);

    SDL_Renderer* renderer_;
    int maxWidth_ = 0, maxHeight_ = 0;  // 0: no limit
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t uploads_ = 0;
};

}  // namespace engine
