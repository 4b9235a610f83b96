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

std::shared_ptr<Texture> DecodeImage(const std::string& bytes, const std::string& name, std::string* error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->name = name;
    tex->rgba.resize(static_cast<size_t>(w) * h * 4);
    std::memcpy(tex->rgba.data(), pixels, tex->rgba.size());
    stbi_image_free(pixels);
    return tex;
}

bool ImageSize(const std::string& bytes, int& width, int& height) {
    int channels = 0;
    return stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &width, &height, &channels) != 0 &&
           width > 0 && height > 0;
}

bool DecodeImageInto(const std::string& bytes, Texture& texture, std::string* error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
        return false;
    }
    const bool fits =
        w == texture.width && h == texture.height && texture.rgba.size() == static_cast<size_t>(w) * h * 4;
    if (fits)
        std::memcpy(texture.rgba.data(), pixels, texture.rgba.size());
    else if (error)
        *error = "the image is not the size its header gave";
    stbi_image_free(pixels);
    return fits;
}

}  // namespace engine
