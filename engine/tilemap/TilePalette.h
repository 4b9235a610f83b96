// The picture of every tile of a TiledMap, by gid: its texture, its region as uv and its size in
// map cells (tiles of an image collection may be larger than a cell). Tileset images are found
// through a loader given resource paths (the image path without its extension).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/tilemap/TiledMap.h"

namespace engine {

struct TileArt {
    std::shared_ptr<const Texture> texture;  // null when the image could not be loaded
    UvRect uv;                               // the exact region, for tiles drawn texel for texel
    UvRect insetUv;  // pulled in by half a texel, so filtering a scaled tile never reaches its neighbour
    Vec2 texels;     // the region's size in texels
    Vec2 cells{1, 1};
};

using TileTextureLoader = std::function<std::shared_ptr<Texture>(const std::string& resourcePath)>;

class TilePalette {
  public:
    // An image that cannot be loaded logs one line naming the map and the image; its tiles are
    // then not drawn, though the map still knows their names.
    void Build(const TiledMap& map, const TileTextureLoader& loadTexture);
    // Flags are ignored; null for an empty gid or one no tileset holds.
    const TileArt* Find(TileGid gid) const;
    // The largest tile's size in cells (at least one cell each way).
    Vec2 largestTile() const { return largest_; }

    // The uv of each corner of a tile drawn with `gid`'s flip flags, in the order bottom-left,
    // top-left, top-right, bottom-right.
    static void CornerUvs(const UvRect& uv, TileGid gid, Vec2 out[4]);

  private:
    std::vector<TileArt> byGid_;
    Vec2 largest_{1, 1};
};

// "Art/board.png" -> "Art/board".
std::string ResourcePathOf(const std::string& file);

}  // namespace engine
