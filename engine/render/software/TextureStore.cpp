/*
 * Keeps one raster copy per texture id. Get compares an entry's revision and resolution with the
 * current ones and calls Refresh on a mismatch, which takes texels from the texture or the
 * reloader, halves them if asked and builds the copy. Evict, which needs the same frame counter as
 * Get, erases entries by age or once their texture has expired.
 */
#include "engine/render/software/TextureStore.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextureHalving.h"

namespace engine::raster {
namespace {

// Bytes of the full-size image at four per texel, so 2 x 3 gives 24. A zero or negative side gives
// 0, which keeps a negative size out of the unsigned product.
size_t ByteSize(const Texture& t) {
    return t.width > 0 && t.height > 0 ? static_cast<size_t>(t.width) * t.height * 4 : 0;
}

}  // namespace

const RasterTexture* TextureStore::Get(const std::shared_ptr<const Texture>& texture, uint64_t frame) {
    auto [it, inserted] = entries_.try_emplace(texture->id);
    Entry& entry = it->second;
    // Refresh records the revision and resolution even when it finds no pixels, so a failed
    // texture is not tried again on each call.
    if (inserted || entry.revision != texture->revision || entry.half != half_) {
        entry.source = texture;
        Refresh(entry, *texture);
    }
    entry.lastUsedFrame = frame;
    return entry.copy && !entry.copy->empty() ? entry.copy.get() : nullptr;
}

std::vector<uint8_t> TextureStore::SourcePixels(const Texture& texture) const {
    const size_t size = ByteSize(texture);
    if (size == 0) return {};
    if (texture.rgba.size() >= size)
        return {texture.rgba.begin(), texture.rgba.begin() + static_cast<ptrdiff_t>(size)};
    std::vector<uint8_t> pixels = Reloads(texture) ? reloader_(texture) : std::vector<uint8_t>{};
    // The copy is built from the texture's own width and height, so a decoded image of any other
    // size is refused.
    if (pixels.size() != size) pixels.clear();
    return pixels;
}

void TextureStore::Refresh(Entry& entry, const Texture& texture) {
    // Only the resolution changes: the copy there is still the right image.
    const bool sameImage = entry.copy && !entry.copy->empty() && entry.revision == texture.revision;
    entry.revision = texture.revision;
    entry.half = half_;
    std::vector<uint8_t> pixels;
    if (!half_ && texture.rgba.size() >= ByteSize(texture)) {
        entry.copy = std::make_unique<RasterTexture>(texture);  // no need to copy the source first
    } else {
        pixels = SourcePixels(texture);
        if (pixels.empty()) {
            if (Reloads(texture))
                log::Warning("RENDER: the pixels of texture \"" + texture.name +
                             "\" could not be decoded again");
            entry.pixelsDropped = Reloads(texture);  // no retry until the texture changes
            if (!sameImage) entry.copy.reset();
            return;
        }
        int width = texture.width, height = texture.height;
        if (half_) {
            pixels = HalveTexels(pixels, width, height);
            width = HalvedSize(width);
            height = HalvedSize(height);
        }
        entry.copy = std::make_unique<RasterTexture>(pixels.data(), pixels.size(), width, height);
    }
    // A packaged image is the store's alone to read once copied (Texture::reloadable): the CPU copy goes.
    if (Reloads(texture) && !texture.rgba.empty())
        std::vector<uint8_t>().swap(const_cast<Texture&>(texture).rgba);
    entry.pixelsDropped = Reloads(texture);
}

void TextureStore::Evict(uint64_t frame, uint64_t maxAgeFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& entry = it->second;
        // The subtraction is unsigned: a frame lower than the last used one would wrap to a huge
        // age and make the copy stale.
        const bool stale = !entry.pixelsDropped && frame - entry.lastUsedFrame > maxAgeFrames;
        if (entry.source.expired() || stale)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::raster
