/*
 * Answers lookups on a loaded map: the gid in a cell, the tileset and tile a gid belongs to, and
 * the tile's name. Cell access converts the game's upward y to the file's top-down rows, and gid
 * lookup relies on sorted tilesets and tiles for its binary searches. Returned pointers point into
 * the map's own vectors, so they last as long as those are unchanged.
 */
#include "engine/tilemap/TiledMap.h"

#include <algorithm>

namespace engine {

const TiledTile* TiledTileset::FindTile(int localId) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const TiledTile& tile, int id) { return tile.id < id; });
    return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

TileGid TiledTileLayer::At(CellPos c) const {
    // The gids are stored top row first, so y is mirrored: in a 4 x 3 layer, cell (1, 0) is index
    // 2 * 4 + 1 = 9.
    if (!InRange(c)) return {};
    return gids[static_cast<size_t>(height - 1 - c.y) * static_cast<size_t>(width) +
                static_cast<size_t>(c.x)];
}

void TiledTileLayer::Set(CellPos c, TileGid gid) {
    if (!InRange(c)) return;
    gids[static_cast<size_t>(height - 1 - c.y) * static_cast<size_t>(width) + static_cast<size_t>(c.x)] = gid;
}

CellBounds TiledTileLayer::Bounds() const {
    CellBounds bounds;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!At({x, y}).IsEmpty()) bounds.Include({x, y});
    return bounds;
}

const TiledTileLayer* TiledMap::FindLayer(std::string_view layerName) const {
    for (const TiledTileLayer& layer : layers)
        if (layer.name == layerName) return &layer;
    return nullptr;
}

const TiledTileset* TiledMap::TilesetOf(TileGid gid) const {
    if (gid.IsEmpty()) return nullptr;
    // Finds the first set starting beyond the id; the one before it is the candidate. With sets
    // starting at 1 and 17, id 16 falls to the first and 17 to the second.
    auto after = std::upper_bound(tilesets.begin(), tilesets.end(), gid.id(),
                                  [](uint32_t id, const TiledTileset& set) { return id < set.firstGid; });
    if (after == tilesets.begin()) return nullptr;
    const TiledTileset& set = *(after - 1);
    // The candidate may end before this id or have a gap there, so the tile itself has to exist.
    return set.FindTile(static_cast<int>(gid.id() - set.firstGid)) ? &set : nullptr;
}

const TiledTile* TiledMap::TileOf(TileGid gid) const {
    const TiledTileset* set = TilesetOf(gid);
    return set ? set->FindTile(static_cast<int>(gid.id() - set->firstGid)) : nullptr;
}

const std::string& TiledMap::TileNameAt(const TiledTileLayer& layer, CellPos c) const {
    // Static, so that the reference returned for a cell without a tile stays valid.
    static const std::string kNone;
    const TiledTile* tile = TileOf(layer.At(c));
    return tile ? tile->name : kNone;
}

}  // namespace engine
