// PNG (and other stb-supported formats) to an RGBA8 texture.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Null with a reason in `error` when the bytes are not an image.
std::shared_ptr<Texture> DecodeImage(const std::string& bytes, const std::string& name,
                                     std::string* error = nullptr);

// The size the image's header gives, without decoding it; false when the bytes are not an image.
bool ImageSize(const std::string& bytes, int& width, int& height);
// Decodes into `texture`, whose size and rgba were set up beforehand (ImageSize): the pixels then
// live where the caller allocated them, not in the decoding thread's heap. False, with a reason in
// `error`, when the bytes are not an image of that size.
bool DecodeImageInto(const std::string& bytes, Texture& texture, std::string* error = nullptr);

}  // namespace engine
