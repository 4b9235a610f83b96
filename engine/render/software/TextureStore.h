// The software renderer's copies of the textures it has drawn, keyed by texture id and refreshed
// when a texture's revision changes. A copy goes once its texture is gone (labels whose text keeps
// changing make a new texture each time) or after it has not been drawn for a while.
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
    // Drops copies whose texture no longer exists or that went unused for more than `maxAgeFrames`.
    void Evict(uint64_t frame, uint64_t maxAgeFrames);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        uint32_t revision = 0;
        uint64_t lastUsedFrame = 0;
        std::unique_ptr<RasterTexture> copy;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine::raster
