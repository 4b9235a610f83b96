// Writes an RGBA8 image (top row first) as a PNG file: screenshots and test artefacts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False (with a log line) when the size is empty, the buffer too short, or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, size_t size);
inline bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return WritePng(path, width, height, rgba.data(), rgba.size());
}

}  // namespace engine
