// CPU-side image: straight (non-premultiplied) RGBA8; row 0 is the top row, as in PNG files.
// Backends may attach their own GPU copy through `backendHandle`.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    std::string name;           // resource path it came from, for logs
    uint64_t id = NextId();     // stable identity for backend caches
    // Bumped whenever `rgba` changes, so backend copies know to refresh.
    uint32_t revision = 0;
    std::shared_ptr<void> backendHandle;
    // The pixels were decoded from the packaged image `name`: a backend that keeps its own copy may
    // drop `rgba` and decode the image again when it needs the pixels once more.
    bool reloadable = false;

    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }

    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1);
    }
};

// The pixels of a reloadable texture decoded afresh (straight RGBA8, width * height * 4 bytes);
// empty when they cannot be had. Lets a renderer that keeps its own copy drop Texture::rgba.
using TexturePixelReloader = std::function<std::vector<uint8_t>(const Texture&)>;

}  // namespace engine
