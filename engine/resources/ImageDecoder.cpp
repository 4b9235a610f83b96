/*
 * Turns encoded image bytes into RGBA8 pixels with stb_image, whose implementation is compiled
 * here. Both decoding functions go through StbPixels, which decodes in its constructor and frees
 * the buffer on every way out. DecodeImage allocates its own texture, while DecodeImageInto fills
 * one that the caller has already sized from ImageSize.
 */
#include "engine/resources/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

namespace engine {
namespace {

// stb's RGBA8 decode of the bytes, freed with the object.
struct StbPixels {
    unsigned char* data = nullptr;
    int width = 0, height = 0;
    StbPixels(const std::string& bytes, std::string* error) {
        int channels = 0;
        // The final 4 makes stb expand any image to four channels, which bytes() relies on;
        // `channels` only receives the file's own count.
        data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &width, &height, &channels, 4);
        if (!data && error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
    }
    ~StbPixels() {
        if (data) stbi_image_free(data);
    }
    StbPixels(const StbPixels&) = delete;
    StbPixels& operator=(const StbPixels&) = delete;
    // Widening the first factor makes the whole product size_t: 1920 x 1080 gives 8294400.
    size_t bytes() const { return static_cast<size_t>(width) * height * 4; }
};

}  // namespace

std::shared_ptr<Texture> DecodeImage(const std::string& bytes, const std::string& name, std::string* error) {
    const StbPixels pixels(bytes, error);
    if (!pixels.data) return nullptr;
    auto tex = std::make_shared<Texture>();
    tex->width = pixels.width;
    tex->height = pixels.height;
    tex->name = name;
    tex->rgba.assign(pixels.data, pixels.data + pixels.bytes());
    return tex;
}

bool ImageSize(const std::string& bytes, int& width, int& height) {
    int channels = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &width, &height, &channels) != 0 &&
           width > 0 && height > 0;
}

bool DecodeImageInto(const std::string& bytes, Texture& texture, std::string* error) {
    const StbPixels pixels(bytes, error);
    if (!pixels.data) return false;
    // Guards the memcpy below. Byte counts alone would not do: 2 x 8 and 4 x 4 images both take 64
    // bytes.
    if (pixels.width != texture.width || pixels.height != texture.height ||
        texture.rgba.size() != pixels.bytes()) {
        if (error) *error = "the image is not the size its header gave";
        return false;
    }
    std::memcpy(texture.rgba.data(), pixels.data, pixels.bytes());
    return true;
}

}  // namespace engine
