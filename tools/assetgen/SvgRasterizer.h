// Renders one SVG file to a PNG of the SVG's own size in pixels (its width and height, or its
// viewBox), through librsvg and cairo. The PNG is written beside its final name and then moved
// into place, so an interrupted build never leaves a half-written image; the same source gives the
// same bytes every time (cairo's PNG writer stores no time or path).
#pragma once

#include <filesystem>
#include <string>

namespace assetgen {

struct RasterSize {
    int width = 0;
    int height = 0;
};

// False with `error` set when the SVG cannot be read or the PNG cannot be written.
bool RenderSvgToPng(const std::filesystem::path& svg, const std::filesystem::path& png, std::string* error,
                    RasterSize* size = nullptr);

}  // namespace assetgen
