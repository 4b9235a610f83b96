// A square, round-cornered thumbnail of an SVG picture: the chooser icon of a stage background is its
// own stage art, framed. The window shown is the element with id "thumb" when the SVG has one (an
// invisible rect the artist places over the part that tells the picture best), else the centred
// square as wide as the picture. Written beside its final name and moved into place; the same source
// gives the same bytes.
#pragma once

#include <filesystem>
#include <string>

namespace assetgen {

struct ThumbnailStyle {
    int size = 256;              // pixels each way
    double cornerRadius = 0.18;  // of the size
    double rimWidth = 0.025;     // of the size: a soft light rim, so dark art still reads as a card
};

// False with `error` set when the SVG cannot be read or the PNG cannot be written.
bool RenderSvgThumbnail(const std::filesystem::path& svg, const std::filesystem::path& png,
                        const ThumbnailStyle& style, std::string* error);

}  // namespace assetgen
