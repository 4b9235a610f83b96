// The software renderer's copies of the textures it has drawn, keyed by texture id and refreshed
// when a texture's revision changes. A copy goes once its texture is gone (labels whose text keeps
// changing make a new texture each time) or after it has not been drawn for a while.
//
// At half resolution the copies are made from half-size texels (TextureHalving.h); switching remakes
// them. Given a reloader, a reloadable texture (a packaged image) gives up its own pixels once its
// copy is made, and a later copy decodes the image again.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/software/RasterTexture.h"

namespace engine::raster {

class TextureStore {
  public:
    // Null when the texture has no usable pixels.
    const RasterTexture* Get(const std::shared_ptr<const Texture>& texture, uint64_t frame);
    // Drops copies whose texture no longer exists or that went unused for more than `maxAgeFrames`;
    // a copy whose texture gave up its pixels stays while the texture lives (remaking it means
    // decoding the image again).
    void Evict(uint64_t frame, uint64_t maxAgeFrames);
    size_t size() const { return entries_.size(); }

    // Copies made from now on are at half resolution or full; the others are remade when drawn.
    void SetHalfResolution(bool half) { half_ = half; }
    bool halfResolution() const { return half_; }
    void SetPixelReloader(TexturePixelReloader reloader) { reloader_ = std::move(reloader); }

  private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        uint32_t revision = 0;
        bool half = false;
        bool pixelsDropped = false;  // the texture's own rgba went after this copy was made
        std::unique_ptr<RasterTexture> copy;
        uint64_t lastUsedFrame = 0;
    };

    void Refresh(Entry& entry, const Texture& texture);
    // The texture's pixels: its own, or decoded again once they were dropped; empty when neither.
    std::vector<uint8_t> SourcePixels(const Texture& texture) const;
    bool Reloads(const Texture& texture) const { return texture.reloadable && reloader_ != nullptr; }

    std::unordered_map<uint64_t, Entry> entries_;
    bool half_ = false;
    TexturePixelReloader reloader_;
};

}  // namespace engine::raster
