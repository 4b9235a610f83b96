// An orthogonal Tiled map as loaded from a .tmj file: its tilesets with a name for every tile, and its
// tile layers (groups flattened, object and image layers left out). Cells are addressed the game's
// way (CellGrid.h: y counted upwards from the bottom row), not Tiled's top-down rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tilemap/CellGrid.h"
#include "engine/tilemap/TileGid.h"

namespace engine {

struct TiledTile {
    int id = 0;             // local id within its tileset
    std::string name;       // see TiledMapLoader.h for where it comes from
    std::string tileClass;  // Tiled's "type" / "class"; may be empty
    std::string image;      // image-collection tilesets: path relative to the map's folder root
    int imageWidth = 0;
    int imageHeight = 0;
};

struct TiledTileset {
    std::string name;
    std::string source;  // the external file it came from (resolved like `image`); empty if embedded
    uint32_t firstGid = 1;
    int tileCount = 0;
    int columns = 0;  // 0 for an image collection
    int tileWidth = 0;
    int tileHeight = 0;
    int margin = 0;
    int spacing = 0;
    std::string image;  // the sheet of a single-image tileset; empty for an image collection
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<TiledTile> tiles;  // ascending id

    bool IsImageCollection() const { return image.empty(); }
    const TiledTile* FindTile(int localId) const;
};

struct TiledTileLayer {
    std::string name;
    int width = 0;
    int height = 0;
    bool visible = true;
    float opacity = 1;
    Vec2 offset;                // pixels, y up (Tiled's offsety negated), groups' offsets included
    std::vector<TileGid> gids;  // width x height as in the file: row 0 is the top row

    bool InRange(CellPos c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    // Empty outside the layer.
    TileGid At(CellPos c) const;
    void Set(CellPos c, TileGid gid);
    CellBounds Bounds() const;  // of the non-empty cells
};

struct TiledMap {
    std::string fileName;
    int width = 0;  // cells
    int height = 0;
    int tileWidth = 0;  // pixels
    int tileHeight = 0;
    std::vector<TiledTileset> tilesets;  // ascending firstGid
    std::vector<TiledTileLayer> layers;  // bottom first, as drawn

    const TiledTileLayer* FindLayer(std::string_view layerName) const;
    // Flags are ignored; nullptr for an empty gid or one no tileset holds.
    const TiledTileset* TilesetOf(TileGid gid) const;
    const TiledTile* TileOf(TileGid gid) const;
    // "" for an empty cell.
    const std::string& TileNameAt(const TiledTileLayer& layer, CellPos c) const;
};

}  // namespace engine
