/*
 * Checks an RGBA8 buffer against its stated size and hands it to stb_image_write, logging either
 * kind of failure.
 */
#include "engine/render/PngWriter.h"

// The engine's one copy of the PNG encoder.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, size_t size) {
    // The cast makes the product size_t, so a large image does not overflow int. A 2x2 image needs
    // 16 bytes; a longer buffer is accepted.
    if (width <= 0 || height <= 0 || !rgba || size < static_cast<size_t>(width) * height * 4) {
        log::Error("RENDER: cannot write " + path + ": no image of " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        log::Error("RENDER: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
