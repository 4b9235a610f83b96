// Packs named images into one sheet: shelves filled left to right, tallest first, with a gap so
// filtering never bleeds a neighbour in. Writes the PNG and its "<name>.sprite.json" atlas (sprite
// rects in pixels from the top-left, each with its pivot), the format Resources reads for sheets.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RasterImage.h"

namespace assetgen {

struct SheetEntry {
    std::string name;
    std::shared_ptr<RasterImage> image;
    double pivotX = 0.5, pivotY = 0.5;
};

struct SheetPlacement {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// Positions of the entries on a sheet `sheetWidth` wide; `height` gets the sheet's height.
// Throws std::runtime_error when an image is wider than the sheet.
std::vector<SheetPlacement> PackShelves(const std::vector<SheetEntry>& entries, int sheetWidth, int& height);

// Packs and writes `pngFile` and its atlas beside it (same stem, ".sprite.json").
void WriteSpriteSheet(const std::vector<SheetEntry>& entries, int sheetWidth,
                      const std::filesystem::path& pngFile, double pixelsPerUnit);

}  // namespace assetgen
