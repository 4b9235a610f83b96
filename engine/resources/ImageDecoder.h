// PNG (and other stb-supported formats) to an RGBA8 texture.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Null with a reason in `error` when the bytes are not an image.
std::shared_ptr<Texture> DecodeImage(const std::string& bytes, const std::string& name,
                                     std::string* error = nullptr);

}  // namespace engine
