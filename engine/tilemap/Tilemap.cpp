/*
 * Loads a Tiled map on demand, answers questions about its cells and draws the tiles in view as
 * textured quads. Tile queries, bounds and drawing go through Ensure(), which loads again when
 * `map` differs from the path last tried; parsed maps come from a shared cache. Draw() brings the
 * target rectangle into local space, DrawLayer() picks the cells that can reach it, and AddTile()
 * gathers their quads. One batch runs on across rows and layers until the texture changes, and a
 * last Flush() sends what is left.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentSource.h"
#include "engine/resources/Resources.h"
#include "engine/tilemap/TilePalette.h"
#include "engine/tilemap/TiledMapLoader.h"

namespace engine {

struct LoadedTileMap {
    TiledMap map;
    TilePalette palette;
    CellBounds cells;  // of every layer, worked out once
};

namespace {

ParsedContentCache<LoadedTileMap>& MapCache() {
    static ParsedContentCache<LoadedTileMap> cache;
    return cache;
}

// A ContentError thrown in here is left for LoadMap() to catch.
LoadedTileMap ParseMap(const std::string& text, const std::string& name) {
    LoadedTileMap loaded;
    loaded.map = ParseTiledMap(text, name,
                               [](const std::string& path) { return Resources::Instance().LoadText(path); });
    loaded.palette.Build(loaded.map,
                         [](const std::string& path) { return Resources::Instance().LoadTexture(path); });
    for (const TiledTileLayer& layer : loaded.map.layers) {
        const CellBounds b = layer.Bounds();
        // An empty layer has no real min and max cell, so including them could stretch the box.
        if (b.empty) continue;
        loaded.cells.Include(b.min);
        loaded.cells.Include(b.max);
    }
    return loaded;
}

// An empty path gives null without a log line. A missing file or a ContentError is logged and
// gives null too; other exceptions pass through.
std::shared_ptr<const LoadedTileMap> LoadMap(const std::string& path) {
    if (path.empty()) return nullptr;
    std::optional<ContentSource> source = FindContent(path, {".tmj", ".json"});
    if (!source) {
        log::Error("TILEMAP: map '" + path + "' not found (looked for " + path + ".tmj and " + path +
                   ".json)");
        return nullptr;
    }
    try {
        return MapCache().Get(*source, ParseMap);
    } catch (const ContentError& e) {
        log::Error(std::string("TILEMAP: ") + e.what() + "; the map is not drawn");
        return nullptr;
    }
}

// Whether a tile of `size` local units lands on the target at exactly its texel size, unturned.
bool TexelForTexel(const Affine2D& localToTarget, Vec2 size, Vec2 texels) {
    constexpr float kTolerance = 1.0f / 64;
    // A turn or skew leaves a nonzero term off the diagonal; quarter turns are refused as well.
    if (localToTarget.b != 0 || localToTarget.c != 0) return false;
    // The absolute values let mirrored boards pass. With a = 32, a 1-unit tile of 32 texels is off
    // by 0 and passes; with a = 32.5 it is off by 0.5 and fails.
    return std::abs(std::abs(localToTarget.a * size.x) - texels.x) < kTolerance &&
           std::abs(std::abs(localToTarget.d * size.y) - texels.y) < kTolerance;
}

// Gives functions that return a reference an empty string that outlives the call.
const std::string& NoName() {
    static const std::string empty;
    return empty;
}

}  // namespace

// The path is recorded along with the result, so a failed load stays null and is not tried or
// logged again until `map` changes. loaded_ keeps the returned object alive, so don't hold the
// pointer across a change of `map`.
const LoadedTileMap* Tilemap::Ensure() const {
    if (!attempted_ || loadedPath_ != map) {
        attempted_ = true;
        loadedPath_ = map;
        loaded_ = LoadMap(map);
    }
    return loaded_.get();
}

bool Tilemap::loaded() const {
    return Ensure() != nullptr;
}

const TiledMap* Tilemap::tiledMap() const {
    const LoadedTileMap* l = Ensure();
    return l ? &l->map : nullptr;
}

int Tilemap::layerCount() const {
    const LoadedTileMap* l = Ensure();
    return l ? static_cast<int>(l->map.layers.size()) : 0;
}

// Searches from the last layer back, as later layers are drawn on top. Visibility is not tested,
// so a hidden layer can supply the name.
const std::string& Tilemap::GetTileName(CellPos cell) const {
    const LoadedTileMap* l = Ensure();
    if (!l) return NoName();
    for (auto layer = l->map.layers.rbegin(); layer != l->map.layers.rend(); ++layer)
        if (!layer->At(cell).IsEmpty()) return l->map.TileNameAt(*layer, cell);
    return NoName();
}

bool Tilemap::HasTile(CellPos cell) const {
    const LoadedTileMap* l = Ensure();
    if (!l) return false;
    return std::any_of(l->map.layers.begin(), l->map.layers.end(),
                       [cell](const TiledTileLayer& layer) { return !layer.At(cell).IsEmpty(); });
}

CellBounds Tilemap::cellBounds() const {
    const LoadedTileMap* l = Ensure();
    return l ? l->cells : CellBounds{};
}

Vec3 Tilemap::CellToWorld(CellPos cell) const {
    return transform().TransformPoint(grid().CellToLocal(cell));
}
Vec3 Tilemap::GetCellCenterWorld(CellPos cell) const {
    return transform().TransformPoint(grid().CellCenterLocal(cell));
}
CellPos Tilemap::WorldToCell(Vec3 world) const {
    return grid().LocalToCell(transform().InverseTransformPoint(world).xy());
}

// Returns false and leaves `out` untouched when there is no map, no tile or a fully transparent
// tint.
bool Tilemap::LocalBounds(Rect& out) {
    const LoadedTileMap* l = Ensure();
    const CellBounds cells = cellBounds();
    if (!l || cells.empty || drawTint().a <= 0) return false;
    // Generous: layer offsets and oversized tiles may reach past the cells.
    float pad = 0;
    // Dividing pixels by the tile size gives cells: an offset of 16 on 32-pixel tiles pads by 0.5.
    // The largest value pads both axes, and max(1, ...) prevents division by zero.
    for (const TiledTileLayer& layer : l->map.layers)
        pad = std::max({pad, std::abs(layer.offset.x) / std::max(1, l->map.tileWidth),
                        std::abs(layer.offset.y) / std::max(1, l->map.tileHeight)});
    const Vec2 lo = grid().CellToLocal(cells.min) - cellSize * pad;
    // cells.max is itself a filled cell, so + 1 reaches its far edge. A largest tile of 1 x 2
    // cells raises the top by one cell more.
    const Vec2 hi = grid().CellToLocal({cells.max.x + 1, cells.max.y + 1}) +
                    Vec2::Scale(cellSize, l->palette.largestTile() - Vec2{1, 1}) + cellSize * pad;
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void Tilemap::Draw(const WorldDrawContext& context) {
    const LoadedTileMap* l = Ensure();
    if (!l) return;
    const Rect visible = TransformedBounds(context.localToTarget.Inverse(), context.target);
    // Must be set before tiles are gathered, because every Flush() sends it with the batch.
    batchEffect_ = drawEffect();
    for (const TiledTileLayer& layer : l->map.layers)
        if (layer.visible && layer.opacity > 0) DrawLayer(*l, layer, visible, context);
    Flush(context);
}

void Tilemap::DrawLayer(const LoadedTileMap& l, const TiledTileLayer& layer, const Rect& visible,
                        const WorldDrawContext& context) {
    Color tint = drawTint();
    tint.a *= layer.opacity;
    const Vec2 offset{layer.offset.x / std::max(1, l.map.tileWidth) * cellSize.x,
                      layer.offset.y / std::max(1, l.map.tileHeight) * cellSize.y};
    // Cells whose tiles can reach the visible rect; oversized tiles grow up and right from their cell.
    const CellGrid g = grid();
    // With 1-unit cells, no offset and a largest tile 2 cells wide, a view from x = 5.2 to 9.7
    // scans columns 3 to 9.
    const CellPos lo = g.LocalToCell(visible.min() - offset - Vec2::Scale(cellSize, l.palette.largestTile()));
    const CellPos hi = g.LocalToCell(visible.max() - offset);
    // For a layer wholly out of view the clamped range is empty and the loops do nothing.
    const int x0 = std::max(0, lo.x), x1 = std::min(layer.width - 1, hi.x);
    const int y0 = std::max(0, lo.y), y1 = std::min(layer.height - 1, hi.y);

    // Going down the rows lets a tall tile cover the row above it, which is already drawn.
    for (int y = y1; y >= y0; --y) {
        for (int x = x0; x <= x1; ++x) {
            const TileGid gid = layer.At({x, y});
            const TileArt* art = gid.IsEmpty() ? nullptr : l.palette.Find(gid);
            if (!art || !art->texture) continue;
            const Vec2 p = g.CellToLocal({x, y}) + offset;
            const Vec2 size = Vec2::Scale(cellSize, art->cells);
            // Lower left, upper left, upper right, lower right: the UVs must come in this order
            // too, as AddTile() pairs them by index.
            const Vec2 corners[4] = {p, {p.x, p.y + size.y}, p + size, {p.x + size.x, p.y}};
            Vec2 uvs[4];
            TilePalette::CornerUvs(
                TexelForTexel(context.localToTarget, size, art->texels) ? art->uv : art->insetUv, gid, uvs);
            AddTile(art->texture, corners, uvs, tint, context);
        }
    }
}

void Tilemap::AddTile(const std::shared_ptr<const Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4],
                      Color tint, const WorldDrawContext& context) {
    // Flush() resets batchTexture_, so the new texture is stored after it.
    if (texture != batchTexture_) {
        Flush(context);
        batchTexture_ = texture;
    }
    const auto base = static_cast<uint32_t>(vertices_.size());
    // Position and tint are baked into each vertex, which lets layers of different opacity share a
    // batch.
    for (int i = 0; i < 4; ++i) vertices_.push_back({context.localToTarget.Apply(corners[i]), uvs[i], tint});
    // Two triangles share the diagonal 0-2; a second tile has base 4 and adds 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

// An empty batch sends nothing, so the flush before the first tile is harmless.
void Tilemap::Flush(const WorldDrawContext& context) {
    if (!indices_.empty()) context.list.AddTriangles(vertices_, indices_, {batchTexture_, batchEffect_});
    vertices_.clear();
    indices_.clear();
    batchTexture_.reset();
}

}  // namespace engine
