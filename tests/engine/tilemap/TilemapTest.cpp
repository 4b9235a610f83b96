/*
 * Draws tile maps through the Tilemap component and checks pixels, cell queries, coordinate
 * conversions and logged faults. The fixture writes a three-tile sheet, its tileset and a small
 * three-layer board into the scene's folder; a test then adds a component by map path, draws a
 * frame and samples colours, or asks the component directly. Cell size and object scale are
 * changed on a live component to see that later draws and conversions follow. Faulty maps must
 * leave a log line and an unloaded component, with no draw commands.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tilemap/Tilemap.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using test::Rgba;
using testing_support::kBlack;
using testing_support::kBlue;
using testing_support::kGreen;
using testing_support::kRed;

// Three 16-pixel tiles in one sheet: red "floor", blue "wall", and one half red, half green.
const char* kTileset = R"({
  "type": "tileset", "name": "tiles", "tilecount": 3, "columns": 3, "tilewidth": 16, "tileheight": 16,
  "image": "../Art/tiles.png", "imagewidth": 48, "imageheight": 16,
  "tiles": [{"id": 0, "type": "floor"},
            {"id": 1, "properties": [{"name": "name", "type": "string", "value": "wall"}]}]
})";

// Rows as written, top first. Bottom row: wall, floor, the split tile flipped horizontally. The
// overlay puts a half-transparent wall over (1, 0); the hidden layer's tile is never drawn.
const char* kBoard = R"({
  "type": "map", "orientation": "orthogonal", "infinite": false,
  "width": 3, "height": 2, "tilewidth": 16, "tileheight": 16,
  "tilesets": [{"firstgid": 1, "source": "../Sets/tiles.tsj"}],
  "layers": [
    {"type": "tilelayer", "name": "ground", "width": 3, "height": 2, "data": [1, 0, 2, 2, 1, 2147483651]},
    {"type": "tilelayer", "name": "overlay", "width": 3, "height": 2, "opacity": 0.5, "data": [0, 0, 0, 0, 2, 0]},
    {"type": "tilelayer", "name": "hidden", "width": 3, "height": 2, "visible": false, "data": [2, 0, 0, 0, 0, 0]}
  ]
})";

class TilemapTest : public testing_support::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // By column: 0 to 15 red, 16 to 31 blue, 32 to 39 red and 40 to 47 green. The split tile
        // differs only from left to right, so a horizontal flip shows.
        WriteImage("Art/tiles.png", 48, 16, [](int x, int) {
            return x < 16 ? kRed : x < 32 ? kBlue : x < 40 ? kRed : kGreen;
        });
        WriteText("Sets/tiles.tsj", kTileset);
        WriteText("Maps/board.tmj", kBoard);
    }

    // The position is the world point of the lower left corner of cell (0, 0). The path has no
    // extension and is set after the component was added, so the map cannot be loaded at the
    // moment of adding.
    Tilemap* AddMap(const std::string& path, Vec2 at = {-3, -2}) {
        GameObject* o = world.CreateGameObject("board");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* map = o->AddComponent<Tilemap>();
        map->map = path;
        return map;
    }
};

TEST_F(TilemapTest, CellsAreDrawnAtTheirWorldPositionsLayerByLayer) {
    Tilemap* map = AddMap("Maps/board");
    test::Frame f = Draw();
    // Cell (x, y) has its centre at (-2.5 + x, -1.5 + y).
    EXPECT_EQ(AtWorld(f, {-2.5f, -0.5f}), kRed);    // (0, 1); the hidden layer's wall is not drawn
    EXPECT_EQ(AtWorld(f, {-1.5f, -0.5f}), kBlack);  // (1, 1) is empty
    EXPECT_EQ(AtWorld(f, {-0.5f, -0.5f}), kBlue);   // (2, 1)
    EXPECT_EQ(AtWorld(f, {-2.5f, -1.5f}), kBlue);   // (0, 0)
    // Blue at opacity 0.5 over opaque red gives about 128 of each; the tolerance of 2 leaves room
    // for rounding.
    EXPECT_RGBA_NEAR(AtWorld(f, {-1.5f, -1.5f}), (Rgba{128, 0, 128, 255}), 2);  // floor under half a wall
    // 2147483651 is 0x80000000 + 3, the split tile with the horizontal flag. Its cell spans x from
    // -1 to 0, so the samples at -0.75 and -0.25 fall in different halves.
    EXPECT_EQ(AtWorld(f, {-0.75f, -1.5f}), kGreen);  // (2, 0) is mirrored: green on the left
    EXPECT_EQ(AtWorld(f, {-0.25f, -1.5f}), kRed);
    EXPECT_EQ(AtWorld(f, {0.5f, -1.5f}), kBlack);  // past the board

    // The lower left corner stays at (-3, -2), so the centre of cell (x, y) moves to (-2 + 2x, -1
    // + 2y).
    map->cellSize = {2, 2};
    map->color = {1, 1, 1, 1};
    f = Draw();
    EXPECT_EQ(AtWorld(f, {-2, -1}), kBlue);  // (0, 0), now two units wide
    EXPECT_EQ(AtWorld(f, {0, 1}), kBlack);   // (1, 1)
    EXPECT_EQ(AtWorld(f, {2, 1}), kBlue);    // (2, 1)
}

TEST_F(TilemapTest, TileEdgesStayCleanScaledAndTexelForTexel) {
    WriteText("Maps/row.tmj", R"({"type": "map", "orientation": "orthogonal", "width": 3, "height": 1,
        "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, "source": "../Sets/tiles.tsj"}],
        "layers": [{"type": "tilelayer", "name": "row", "width": 3, "height": 1, "data": [1, 2, 3]}]})");
    Tilemap* map = AddMap("Maps/row");  // its left edge at pixel 20

    map->cellSize = {2.5f, 2.5f};  // 25 pixels for 16 texels: the red tile's last pixel must not take in blue
    test::Frame f = Draw();
    // At 10 pixels per unit the red tile covers pixels 20 to 44 and blue begins at 45. These two
    // neighbours are where sampling across the tile's edge in the sheet would show.
    EXPECT_EQ(f.At(44, 35), kRed);
    EXPECT_EQ(f.At(45, 35), kBlue);

    map->cellSize = {1.6f, 1.6f};  // 16 pixels for 16 texels: the split tile's halves are exact
    f = Draw();
    // Tiles now start at pixels 20, 36 and 52. The split tile's red half is 52 to 59 and its green
    // half 60 to 67, so these are the pixels on either side of the change, and 51 is the last blue
    // one.
    EXPECT_EQ(f.At(52 + 7, 35), kRed);
    EXPECT_EQ(f.At(52 + 8, 35), kGreen);
    EXPECT_EQ(f.At(51, 35), kBlue);
}

TEST_F(TilemapTest, CellQueriesAndConversions) {
    Tilemap* map = AddMap("Maps/board");
    EXPECT_TRUE(map->loaded());
    // The hidden layer is counted as well, although it is never drawn.
    EXPECT_EQ(map->layerCount(), 3);
    EXPECT_EQ(map->GetTileName({0, 0}), "wall");
    EXPECT_EQ(map->GetTileName({1, 0}), "wall");  // the overlay's tile is on top
    EXPECT_EQ(map->GetTileName({2, 1}), "wall");
    // The tileset gives this tile no name, so it is called after the set and its id 2; the flip
    // flag on its gid makes no difference.
    EXPECT_EQ(map->GetTileName({2, 0}), "tiles_2");
    EXPECT_EQ(map->GetTileName({1, 1}), "");
    EXPECT_EQ(map->GetTileName({7, -3}), "");
    EXPECT_TRUE(map->HasTile({2, 0}));
    EXPECT_FALSE(map->HasTile({1, 1}));
    EXPECT_FALSE(map->HasTile({3, 0}));
    // Inclusive corners: the map is 3 x 2, so the last cell is (2, 1).
    EXPECT_EQ(map->cellBounds(), (CellBounds{{0, 0}, {2, 1}, false}));

    EXPECT_EQ(map->CellToWorld({1, 0}), (Vec3{-2, -2, 0}));
    EXPECT_EQ(map->GetCellCenterWorld({2, 1}), (Vec3{-0.5f, -0.5f, 0}));
    EXPECT_EQ(map->WorldToCell({-1.5f, -0.5f, 0}), (CellPos{1, 1}));
    EXPECT_EQ(map->WorldToCell({-3, -2, 0}), (CellPos{0, 0}));  // a shared edge belongs up and right
    // Just below the origin on both axes, the result rounds down to -1 and is not clamped to the
    // board.
    EXPECT_EQ(map->WorldToCell({-3.01f, -2.01f, 0}), (CellPos{-1, -1}));

    // A cell of 0.5 scaled by (2, 4) is 1 x 2 in the world, so (1, 1) starts at (-3 + 1, -2 + 2).
    // Going back, (-2.1, 0.1) is (0.9, 2.1) from the origin, which is cell (0, 1).
    map->cellSize = {0.5f, 0.5f};
    map->transform().SetLocalScale({2, 4});
    EXPECT_EQ(map->CellToWorld({1, 1}), (Vec3{-2, 0, 0}));
    EXPECT_EQ(map->WorldToCell({-2.1f, 0.1f, 0}), (CellPos{0, 1}));
}

TEST_F(TilemapTest, AMissingOrFaultyMapLogsTheFileAndPlaceAndDrawsNothing) {
    struct Case {
        const char* path;
        const char* text;  // written as <path>.tmj, unless null
        const char* expected;
    };
    const Case cases[] = {
        {"Maps/broken", "{\n  \"width\": ,", "Maps/broken.tmj:2:"},
        {"Maps/badgid",
         R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 1, "tilewidth": 16, "tileheight": 16,
             "tilesets": [{"firstgid": 1, "source": "../Sets/tiles.tsj"}],
             "layers": [{"type": "tilelayer", "name": "l", "width": 2, "height": 1, "data": [1, 9]}]})",
         "Maps/badgid.tmj: at /layers/0/data/1: tile gid 9 is in no tileset"},
        {"Maps/nosets",
         R"({"type": "map", "orientation": "orthogonal", "width": 1, "height": 1, "tilewidth": 16, "tileheight": 16,
             "tilesets": [{"firstgid": 1, "source": "../Sets/nope.tsj"}], "layers": []})",
         "Maps/nosets.tmj: at /tilesets/0/source: cannot load external tileset 'Sets/nope.tsj'"},
        {"Maps/none", nullptr, "map 'Maps/none' not found"},
    };
    for (const Case& c : cases) {
        if (c.text) WriteText(std::string(c.path) + ".tmj", c.text);
        // A new capture for each case, opened before the component exists, so a line logged for an
        // earlier map cannot satisfy this one.
        log::Capture capture;
        Tilemap* map = AddMap(c.path);
        Draw();
        EXPECT_TRUE(capture.Contains(c.expected)) << capture.text();
        EXPECT_TRUE(capture.Contains("TILEMAP: ")) << capture.text();
        EXPECT_TRUE(list.commands().empty()) << c.path;
        EXPECT_FALSE(map->loaded());
        EXPECT_FALSE(map->HasTile({0, 0}));
        EXPECT_EQ(map->layerCount(), 0);
        // Without this the faulty map would still be in the world when the next case draws.
        world.DestroyImmediate(map->gameObject());
    }
}

TEST_F(TilemapTest, AMissingTilesetImageKeepsTheNamesButDrawsNothing) {
    // Removed after SetUp wrote it and before a map uses it. Tile names come from the tileset's
    // JSON, so they remain available without the picture.
    std::filesystem::remove(dir.path() / "Art/tiles.png");
    log::Capture capture;
    Tilemap* map = AddMap("Maps/board");
    Draw();
    EXPECT_TRUE(capture.Contains("TILEMAP: image 'Art/tiles.png' of 'Maps/board.tmj' cannot be loaded"))
        << capture.text();
    EXPECT_TRUE(list.commands().empty());
    EXPECT_EQ(map->GetTileName({2, 0}), "tiles_2");
}

}  // namespace
}  // namespace engine
