#include "engine/render/software/TextureStore.h"

namespace engine::raster {

const RasterTexture* TextureStore::Get(const std::shared_ptr<const Texture>& texture, uint64_t frame) {
    Entry& entry = entries_[texture->id];
    if (!entry.copy || entry.revision != texture->revision) {
        entry.copy = std::make_unique<RasterTexture>(*texture);
        entry.revision = texture->revision;
        entry.source = texture;
    }
    entry.lastUsedFrame = frame;
    return entry.copy->empty() ? nullptr : entry.copy.get();
}

void TextureStore::Evict(uint64_t frame, uint64_t maxAgeFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired() || frame - it->second.lastUsedFrame > maxAgeFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::raster
