// A tile board in the world, loaded from a Tiled map resource ("Maps/board" finds Maps/board.tmj or
// Maps/board.json; parsed once per file and shared). Cell (0, 0) is the bottom-left cell, its
// lower-left corner at the object's origin; a cell is `cellSize` world units (before the object's
// scale). Layers are drawn bottom first at the renderer's sortingOrder, each row from the top down,
// tinted by `color`, the layer's opacity and the material; hidden layers are not drawn. External
// tilesets and tileset images are resolved against the map file and loaded through Resources.
//
// The map loads at the first use after `map` is set, and again when it changes. A missing or bad
// file logs the reason naming the file and place; the board is then empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/CellGrid.h"
#include "engine/tilemap/TiledMap.h"

namespace engine {

struct LoadedTileMap;

class Tilemap : public ComponentT<Tilemap, Renderer> {
  public:
    std::string map;
    Vec2 cellSize{1, 1};  // the template field takes a number or [x, y]

    Tilemap() = default;
    // Copies the fields; the copy loads on its own (sharing the parsed map).
    Tilemap(const Tilemap& o) : ComponentT(o), map(o.map), cellSize(o.cellSize) {}

    bool loaded() const;
    const TiledMap* tiledMap() const;  // null when not loaded
    int layerCount() const;

    // The tile's name on the topmost layer that has a tile there; "" for none.
    const std::string& GetTileName(CellPos cell) const;
    bool HasTile(CellPos cell) const;
    // The box of the cells that hold a tile on any layer.
    CellBounds cellBounds() const;

    // A cell's lower-left corner, and its centre, in the world.
    Vec3 CellToWorld(CellPos cell) const;
    Vec3 GetCellCenterWorld(CellPos cell) const;
    // The cell under a world point; a point on a shared edge belongs to the cell above / right.
    CellPos WorldToCell(Vec3 world) const;

    bool LocalBounds(Rect& out) override;
    void Draw(const WorldDrawContext& context) override;

  private:
    const LoadedTileMap* Ensure() const;
    CellGrid grid() const { return {cellSize}; }
    void DrawLayer(const LoadedTileMap& loaded, const TiledTileLayer& layer, const Rect& visible,
                   const WorldDrawContext& context);
    void AddTile(const std::shared_ptr<const Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4],
                 Color tint, const WorldDrawContext& context);
    void Flush(const WorldDrawContext& context);

    mutable std::string loadedPath_;
    mutable bool attempted_ = false;
    mutable std::shared_ptr<const LoadedTileMap> loaded_;

    // The batch being gathered: consecutive tiles of one texture go in one call.
    std::shared_ptr<const Texture> batchTexture_;
    DrawEffect batchEffect_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
