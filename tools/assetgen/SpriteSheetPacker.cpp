/*
 * Packs sprites into one PNG of fixed width and writes a JSON atlas beside it. PackShelves lays
 * them out in rows and reports the height needed; WriteSpriteSheet then pastes and records each
 * sprite by the same index.
 */
#include "SpriteSheetPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "TextFile.h"

namespace assetgen {
namespace {

constexpr int kGap = 2;

}  // namespace

std::vector<SheetPlacement> PackShelves(const std::vector<SheetEntry>& entries, int sheetWidth, int& height) {
    // Indices are sorted, not entries, so the result keeps the caller's order. Tallest first
    // wastes less height per shelf.
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].image->height() > entries[b].image->height();
    });
    std::vector<SheetPlacement> placed(entries.size());
    int x = kGap, y = kGap, shelf = 0;
    for (size_t index : order) {
        const RasterImage& image = *entries[index].image;
        // Checked before wrapping, since a new shelf would not help.
        if (image.width() + 2 * kGap > sheetWidth)
            throw std::runtime_error("the sprite " + entries[index].name + " is wider than its sheet");
        // On a sheet 100 wide, two sprites of 50 need two shelves: the second would start at 54
        // and end at 106 with its gap.
        if (x + image.width() + kGap > sheetWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        placed[index] = {entries[index].name, x, y, image.width(), image.height()};
        x += image.width() + kGap;
        shelf = std::max(shelf, image.height());
    }
    height = y + shelf + kGap;
    return placed;
}

void WriteSpriteSheet(const std::vector<SheetEntry>& entries, int sheetWidth,
                      const std::filesystem::path& pngFile, double pixelsPerUnit) {
    int height = 0;
    const std::vector<SheetPlacement> placed = PackShelves(entries, sheetWidth, height);
    RasterImage sheet(sheetWidth, height);
    nlohmann::ordered_json atlas;
    atlas["pixelsPerUnit"] = pixelsPerUnit;
    atlas["sprites"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < entries.size(); ++i) {
        sheet.Paste(*entries[i].image, placed[i].x, placed[i].y);
        atlas["sprites"].push_back({{"name", entries[i].name},
                                    {"rect", {placed[i].x, placed[i].y, placed[i].width, placed[i].height}},
                                    {"pivot", {entries[i].pivotX, entries[i].pivotY}}});
    }
    sheet.WritePng(pngFile);
    std::filesystem::path atlasFile = pngFile;
    // For example, hero.png gives hero.sprite.json.
    atlasFile.replace_extension(".sprite.json");
    WriteTextFile(atlasFile, atlas.dump(1) + "\n");
}

}  // namespace assetgen
