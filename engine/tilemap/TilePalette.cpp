/*
 * Builds a table from gid to drawable tile art, so that drawing a cell takes one index lookup.
 * Build sizes the table from the highest gid of the map's tilesets, then fills it from single
 * images or by cutting up a sheet; slots it cannot fill keep a null texture. Find reads the table
 * and CornerUvs applies the flip flags to a region, so one entry serves all orientations of a
 * tile. Build has to run before Find can return anything.
 */
#include "engine/tilemap/TilePalette.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr uint32_t kMaxGid = 1u << 20;  // bounds the table; larger ids are not drawn

// Accepts an empty loader as a failed load. An image without a positive size is refused too, since
// Region divides by the width and height.
std::shared_ptr<const Texture> LoadImage(const TiledMap& map, const std::string& image,
                                         const TileTextureLoader& load) {
    std::shared_ptr<Texture> texture = load ? load(ResourcePathOf(image)) : nullptr;
    if (!texture || texture->width <= 0 || texture->height <= 0) {
        log::Warning("TILEMAP: image '" + image + "' of '" + map.fileName +
                     "' cannot be loaded; its tiles are not drawn");
        return nullptr;
    }
    return texture;
}

// Highest gid the set may use. Collection ids can have gaps, so the count alone is not enough:
// firstGid 5 with tiles 0 and 9 gives 14, though tilecount is 2. A set without tiles yields its
// firstGid.
uint32_t LastGid(const TiledTileset& set) {
    int count = set.tileCount;
    for (const TiledTile& t : set.tiles) count = std::max(count, t.id + 1);
    return set.firstGid + static_cast<uint32_t>(std::max(count, 1)) - 1;
}

// A region of a texture, optionally pulled in by `inset` texels on every side.
UvRect Region(const Texture& texture, float x, float y, float w, float h, float inset) {
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    return {(x + inset) / tw, (y + inset) / th, (x + w - inset) / tw, (y + h - inset) / th};
}

// For a 32 texel tile at x = 32 in a 128 wide texture, uv spans 0.25 to 0.5 and insetUv 32.5/128
// to 63.5/128. The texture is moved last because both regions read its size.
TileArt ArtOf(std::shared_ptr<const Texture> texture, float x, float y, float w, float h, Vec2 cells) {
    TileArt art;
    art.uv = Region(*texture, x, y, w, h, 0);
    art.insetUv = Region(*texture, x, y, w, h, 0.5f);
    art.texels = {w, h};
    art.cells = cells;
    art.texture = std::move(texture);
    return art;
}

}  // namespace

std::string ResourcePathOf(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "v1.2/board" is returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
    return file.substr(0, dot);
}

void TilePalette::Build(const TiledMap& map, const TileTextureLoader& loadTexture) {
    byGid_.clear();
    largest_ = {1, 1};
    uint32_t last = 0;
    for (const TiledTileset& set : map.tilesets) last = std::max(last, LastGid(set));
    // One extra slot makes the highest gid a valid index; slot 0 stands for the empty cell.
    byGid_.resize(std::min(last, kMaxGid) + 1);
    // At least 1, so the divisions that give sizes in cells cannot divide by zero.
    const float mapW = static_cast<float>(std::max(1, map.tileWidth)),
                mapH = static_cast<float>(std::max(1, map.tileHeight));

    for (const TiledTileset& set : map.tilesets) {
        if (set.IsImageCollection()) {
            for (const TiledTile& tile : set.tiles) {
                const uint32_t gid = set.firstGid + static_cast<uint32_t>(tile.id);
                if (tile.image.empty() || gid >= byGid_.size()) continue;
                std::shared_ptr<const Texture> image = LoadImage(map, tile.image, loadTexture);
                if (!image) continue;
                // The size in cells follows the size declared in the map, while the region covers
                // the whole loaded image, so a texture of another resolution still fills the same
                // cells.
                const float w = static_cast<float>(tile.imageWidth > 0 ? tile.imageWidth : image->width);
                const float h = static_cast<float>(tile.imageHeight > 0 ? tile.imageHeight : image->height);
                // Read before the call below, where `image` is moved from and argument order is
                // unspecified.
                const float iw = static_cast<float>(image->width), ih = static_cast<float>(image->height);
                byGid_[gid] = ArtOf(std::move(image), 0, 0, iw, ih, {w / mapW, h / mapH});
                largest_ = {std::max(largest_.x, w / mapW), std::max(largest_.y, h / mapH)};
            }
            continue;
        }
        std::shared_ptr<const Texture> sheet = LoadImage(map, set.image, loadTexture);
        // Zero columns would divide by zero in the position arithmetic below.
        if (!sheet || set.columns <= 0) continue;
        largest_ = {std::max(largest_.x, set.tileWidth / mapW), std::max(largest_.y, set.tileHeight / mapH)};
        for (int id = 0; id < set.tileCount; ++id) {
            const uint32_t gid = set.firstGid + static_cast<uint32_t>(id);
            // Gids rise with the id, so the rest of this sheet lies outside the table as well.
            if (gid >= byGid_.size()) break;
            // With margin 1, spacing 2, 4 columns and 16 texel tiles, id 5 is column 1, row 1, at
            // x = y = 1 + 18 = 19.
            const int x = set.margin + (id % set.columns) * (set.tileWidth + set.spacing);
            const int y = set.margin + (id / set.columns) * (set.tileHeight + set.spacing);
            byGid_[gid] =
                ArtOf(sheet, static_cast<float>(x), static_cast<float>(y), static_cast<float>(set.tileWidth),
                      static_cast<float>(set.tileHeight), {set.tileWidth / mapW, set.tileHeight / mapH});
        }
    }
}

// Slots left unfilled inside the table are returned too, with a null texture, so callers need to
// check `texture` before drawing. The pointer is valid until the next Build.
const TileArt* TilePalette::Find(TileGid gid) const {
    const uint32_t id = gid.id();
    return id > 0 && id < byGid_.size() ? &byGid_[id] : nullptr;
}

void TilePalette::CornerUvs(const UvRect& uv, TileGid gid, Vec2 out[4]) {
    // Corners in image space (y down), flipped the way Tiled does: diagonal first, then the others.
    static constexpr Vec2 kCorners[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // Each step goes from a drawn corner back to the image, so the flips are undone in reverse
    // order, the diagonal last. With horizontal and diagonal set, bottom-left (0, 1) becomes (1,
    // 1): a quarter turn clockwise.
    for (int i = 0; i < 4; ++i) {
        Vec2 p = kCorners[i];
        if (gid.flippedHorizontally()) p.x = 1 - p.x;
        if (gid.flippedVertically()) p.y = 1 - p.y;
        if (gid.flippedDiagonally()) std::swap(p.x, p.y);
        out[i] = {uv.u0 + p.x * (uv.u1 - uv.u0), uv.v0 + p.y * (uv.v1 - uv.v0)};
    }
}

}  // namespace engine
