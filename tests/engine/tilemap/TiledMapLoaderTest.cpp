/*
 * Parses Tiled maps from strings held in memory and checks the resulting tilesets, tile names,
 * cells, layers and error texts. The LevelMap fixture hands the parser a callback that serves
 * external tilesets from a table and records each path asked for, so no file is read from disk.
 * One valid 4 x 3 map is the base: the tests read it directly, and the parameterised fault cases
 * change a single place in it or swap the external tileset. The cell grid and the relative path
 * rules are also tested on their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/tilemap/TiledMapLoader.h"

namespace engine {
namespace {

// 4 x 3 board. Rows as written, top row first; cell y counts up from the bottom row.
const char* kLevelMap = R"({
  "type": "map", "orientation": "orthogonal", "renderorder": "right-down", "infinite": false,
  "width": 4, "height": 3, "tilewidth": 16, "tileheight": 16,
  "tilesets": [
    {"firstgid": 5, "source": "../Sets/icons.tsj"},
    {"firstgid": 1, "name": "board", "tilecount": 4, "columns": 2, "tilewidth": 16, "tileheight": 16,
     "image": "../Art/board.png", "imagewidth": 32, "imageheight": 32,
     "tiles": [{"id": 1, "type": "wall"},
               {"id": 2, "properties": [{"name": "name", "type": "string", "value": "goal"}]}]}
  ],
  "layers": [
    {"type": "tilelayer", "name": "ground", "width": 4, "height": 3, "x": 0, "y": 0,
     "visible": true, "opacity": 1,
     "data": [1, 2, 0, 0,
              0, 3, 4, 0,
              5, 0, 0, 8]},
    {"type": "group", "name": "fx", "offsetx": 8, "offsety": 4, "opacity": 0.5, "layers": [
      {"type": "tilelayer", "name": "marks", "offsetx": 2, "opacity": 0.5, "visible": false,
       "data": [0, 0, 0, 0,
                0, 0, 2147483650, 0,
                0, 0, 0, 0]}]},
    {"type": "objectgroup", "name": "spawns", "objects": []}
  ]
})";

// An image collection: ids 0, 1 and 3 exist (2 was deleted in the editor).
const char* kIconsTileset = R"({
  "type": "tileset", "name": "icons", "tilecount": 3, "columns": 0, "tilewidth": 16, "tileheight": 16,
  "tiles": [
    {"id": 3, "image": "icons/snare.png", "imagewidth": 16, "imageheight": 16, "class": "drum"},
    {"id": 0, "image": "../Art/kick.png", "imagewidth": 16, "imageheight": 16},
    {"id": 1, "image": "hat.png", "properties": [{"name": "name", "type": "string", "value": "hihat"}]}
  ]
})";

class LevelMap : public testing::Test {
  protected:
    // Parses the text as if it were stored at Maps/level.tmj, the path that relative references
    // start from. The path is recorded before the lookup, so a request for an unknown file counts
    // too; the empty optional then tells the parser that the file cannot be had.
    TiledMap Load(const std::string& text) {
        return ParseTiledMap(text, "Maps/level.tmj",
                             [this](const std::string& path) -> std::optional<std::string> {
                                 requested.push_back(path);
                                 auto it = files.find(path);
                                 if (it == files.end()) return std::nullopt;
                                 return it->second;
                             });
    }

    // The key is the resolved path: "../Sets/icons.tsj" seen from the Maps folder. GoogleTest
    // builds a new fixture for each test, so a test may overwrite this entry without affecting
    // others.
    std::map<std::string, std::string> files{{"Sets/icons.tsj", kIconsTileset}};
    std::vector<std::string> requested;
};

TEST_F(LevelMap, ReadsHeaderAndEmbeddedAndExternalTilesets) {
    TiledMap map = Load(kLevelMap);
    EXPECT_EQ(map.fileName, "Maps/level.tmj");
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 3);
    EXPECT_EQ(map.tileWidth, 16);
    // One request in all: the embedded board tileset needs no file, and image paths are not
    // fetched through the callback.
    EXPECT_EQ(requested, std::vector<std::string>{"Sets/icons.tsj"});

    ASSERT_EQ(map.tilesets.size(), 2u);  // sorted by firstgid
    const TiledTileset& board = map.tilesets[0];
    EXPECT_EQ(board.name, "board");
    EXPECT_EQ(board.source, "");
    EXPECT_EQ(board.image, "Art/board.png");
    // The JSON describes only ids 1 and 2; the other two tiles are filled in from tilecount.
    EXPECT_EQ(board.tiles.size(), 4u);

    const TiledTileset& icons = map.tilesets[1];
    EXPECT_EQ(icons.firstGid, 5u);
    EXPECT_EQ(icons.source, "Sets/icons.tsj");
    EXPECT_TRUE(icons.IsImageCollection());
    ASSERT_EQ(icons.tiles.size(), 3u);
    EXPECT_EQ(icons.FindTile(0)->image, "Art/kick.png");  // relative to the .tsj, not the map
    EXPECT_EQ(icons.FindTile(3)->image, "Sets/icons/snare.png");
    // FindTile goes by tile id, not by position: there are three tiles, yet id 3 is found and the
    // deleted id 2 gives null.
    EXPECT_EQ(icons.FindTile(2), nullptr);
}

TEST_F(LevelMap, NamesEveryTileByClassPropertyImageOrIndex) {
    TiledMap map = Load(kLevelMap);
    struct Case {
        uint32_t gid;
        const char* name;
    };
    // The tile id is the gid minus the set's firstgid. Gid 2 is board id 1, named by its type; gid
    // 3 is named by its property; 1 and 4 have neither and get set name and id. Gid 5 is icons id
    // 0, named after kick.png. Gid 6 has both hat.png and a name property, and the property wins;
    // gid 8 is id 3, whose class wins over snare.png.
    for (Case c : {Case{1, "board_0"}, Case{2, "wall"}, Case{3, "goal"}, Case{4, "board_3"}, Case{5, "kick"},
                   Case{6, "hihat"}, Case{8, "drum"}}) {
        const TiledTile* tile = map.TileOf({c.gid});
        ASSERT_NE(tile, nullptr) << "gid " << c.gid;
        EXPECT_EQ(tile->name, c.name) << "gid " << c.gid;
    }
    // Gid 0 marks an empty cell. Gid 7 would be icons id 2, and gid 9 would be id 4, past the
    // highest id in the set.
    EXPECT_EQ(map.TileOf({0}), nullptr);
    EXPECT_EQ(map.TileOf({7}), nullptr);  // the collection's gap
    EXPECT_EQ(map.TileOf({9}), nullptr);
}

TEST_F(LevelMap, CellsCountUpwardsFromTheBottomRow) {
    TiledMap map = Load(kLevelMap);
    const TiledTileLayer* ground = map.FindLayer("ground");
    ASSERT_NE(ground, nullptr);
    struct Case {
        CellPos cell;
        const char* name;
    };
    // With three rows, written row r becomes y = 2 - r. Cell (0, 0) is therefore the first value
    // of the last row, 5, which is "kick", and (1, 1) is the 3 in the middle row. The cell (2, 2)
    // holds 0, and the last two cells lie off the board; all three give an empty name rather than
    // a fault.
    for (Case c : {Case{{0, 0}, "kick"}, Case{{3, 0}, "drum"}, Case{{1, 1}, "goal"}, Case{{0, 2}, "board_0"},
                   Case{{1, 2}, "wall"}, Case{{2, 2}, ""}, Case{{-1, 0}, ""}, Case{{0, 3}, ""}}) {
        EXPECT_EQ(map.TileNameAt(*ground, c.cell), c.name) << c.cell.x << "," << c.cell.y;
    }
}

TEST_F(LevelMap, FlipFlagsAreMaskedOffButKept) {
    TiledMap map = Load(kLevelMap);
    // 2147483650 is 0x80000002: the top bit set over gid 2. It stands in the middle row, third
    // column, hence cell (2, 1).
    TileGid gid = map.FindLayer("marks")->At({2, 1});
    EXPECT_EQ(gid.raw, 0x80000002u);
    EXPECT_EQ(gid.id(), 2u);
    EXPECT_TRUE(gid.flippedHorizontally());
    EXPECT_FALSE(gid.flippedVertically());
    EXPECT_EQ(map.TileNameAt(*map.FindLayer("marks"), {2, 1}), "wall");

    // All four top bits are set and the id is still 1, so the mask must also remove the bit that
    // none of the three flip accessors here accounts for.
    TileGid all{0xF0000001u};
    EXPECT_EQ(all.id(), 1u);
    EXPECT_TRUE(all.flippedHorizontally() && all.flippedVertically() && all.flippedDiagonally());
    EXPECT_EQ(all.flags(), TileGid::kFlagMask);
}

TEST_F(LevelMap, FlattensGroupsAndSkipsOtherLayerKinds) {
    TiledMap map = Load(kLevelMap);
    // The group adds no layer of its own, only its offset and opacity to the layer inside it, and
    // the object layer is left out.
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].name, "ground");
    const TiledTileLayer& marks = map.layers[1];
    EXPECT_EQ(marks.name, "marks");
    EXPECT_EQ(marks.offset, Vec2(10, -4));  // group (8, 4 down) + own (2, 0), y up
    // Opacity multiplies down the tree: 0.5 of the group times 0.5 of the layer.
    EXPECT_FLOAT_EQ(marks.opacity, 0.25f);
    EXPECT_FALSE(marks.visible);
    EXPECT_TRUE(map.layers[0].visible);
}

TEST_F(LevelMap, CellBoundsCoverNonEmptyCellsOfEachLayer) {
    TiledMap map = Load(kLevelMap);
    // Both corners are inclusive. The ground layer has tiles at x 0 to 3 and y 0 to 2, while
    // "marks" has a single tile, so its two corners are the same cell.
    EXPECT_EQ(map.layers[0].Bounds(), (CellBounds{{0, 0}, {3, 2}, false}));
    EXPECT_EQ(map.layers[1].Bounds(), (CellBounds{{2, 1}, {2, 1}, false}));

    // Writing a default gid empties the layer's only tile. The bounds then report empty with width
    // 0, and must not contain (0, 0) even though a cell by that position exists.
    map.layers[1].Set({2, 1}, {});
    CellBounds none = map.layers[1].Bounds();
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.width(), 0);
    EXPECT_FALSE(none.Contains({0, 0}));
}

TEST(CellGrid, ConvertsBetweenCellsAndLocalPositions) {
    // Cells are 2 wide and 0.5 high. CellToLocal gives the lower left corner, so (3, 4) is at (3 *
    // 2, 4 * 0.5) = (6, 2), and the centre adds half a cell, (1, 0.25).
    CellGrid grid{{2, 0.5f}};
    EXPECT_EQ(grid.CellToLocal({3, 4}), Vec2(6, 2));
    EXPECT_EQ(grid.CellCenterLocal({3, 4}), Vec2(7, 2.25f));
    EXPECT_EQ(grid.CellRect({1, 1}), (Rect{2, 0.5f, 2, 0.5f}));
    struct Case {
        Vec2 local;
        CellPos cell;
    };
    // Division rounds down, not towards zero: -0.1 / 2 is -0.05 and belongs to cell -1, where
    // truncation would give 0. A point exactly on a corner, like (6, 2), belongs to the cell that
    // starts there.
    for (Case c : {Case{{6, 2}, {3, 4}}, Case{{7.9f, 2.4f}, {3, 4}}, Case{{-0.1f, -0.1f}, {-1, -1}},
                   Case{{0, 0}, {0, 0}}}) {
        EXPECT_EQ(grid.LocalToCell(c.local), c.cell) << c.local.x << "," << c.local.y;
    }
}

TEST(ResolveRelativePath, JoinsAgainstTheReferringFilesFolder) {
    struct Case {
        const char* from;
        const char* reference;
        const char* expected;
    };
    // The referring file's name is dropped and its folder joined with the reference, then "." and
    // ".." are folded away. A ".." that would climb above the top has nothing to cancel and is
    // kept, and an absolute reference is returned unchanged.
    for (Case c :
         {Case{"Maps/level.tmj", "../Sets/a.tsj", "Sets/a.tsj"},
          Case{"Maps/level.tmj", "a.tsj", "Maps/a.tsj"}, Case{"level.tmj", "./sub/../a.tsj", "a.tsj"},
          Case{"level.tmj", "../a.tsj", "../a.tsj"}, Case{"Maps/level.tmj", "/abs/a.tsj", "/abs/a.tsj"}}) {
        EXPECT_EQ(ResolveRelativePath(c.from, c.reference), c.expected) << c.from << " + " << c.reference;
    }
}

TEST_F(LevelMap, SyntaxErrorsNameTheFileThatHasThem) {
    try {
        Load("{\n  \"width\": 4,\n  oops\n}");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        // Calling rfind with position 0 tests for a prefix. Line and column count from 1: the "o"
        // of oops follows two spaces on the third line.
        EXPECT_EQ(std::string(e.what()).rfind("Maps/level.tmj:3:3: ", 0), 0u) << e.what();
    }
    // The map itself is valid this time, so the message has to name the tileset's file. Column 10
    // is the closing brace, found where a value should be.
    files["Sets/icons.tsj"] = "{\"name\": }";
    try {
        Load(kLevelMap);
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Sets/icons.tsj:1:10: ", 0), 0u) << e.what();
    }
}

// One fault: the change made to the valid map, and the file, JSON path and message the error must
// carry. The label becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct MapFaultCase {
    const char* label;
    const char* pointer;  // where to change the level map
    const char* value;    // JSON put there
    const char* file;
    const char* path;
    const char* message;
    const char* icons = nullptr;  // replaces the external tileset's text
};

class MapFault : public LevelMap, public testing::WithParamInterface<MapFaultCase> {};

TEST_P(MapFault, NamesFileAndJsonPath) {
    const MapFaultCase& c = GetParam();
    nlohmann::json map = nlohmann::json::parse(kLevelMap);
    // Indexing with a JSON pointer adds a missing key, which is how "encoding" and "compression"
    // get into a layer that has neither. An empty pointer means the map stays as it is; its value
    // is empty too and would not parse.
    if (*c.pointer) map[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
    if (c.icons) files["Sets/icons.tsj"] = c.icons;
    try {
        // The dumped text has lost the original line breaks and key order, but arrays keep theirs,
        // so paths such as /layers/0/data/3 still point at the same place.
        Load(map.dump());
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.path, c.path);
        // The whole text is compared, so the file and path fields must agree with what the message
        // says.
        EXPECT_EQ(std::string(e.what()), std::string(c.file) + ": at " + c.path + ": " + c.message);
    }
}

// Each case breaks one rule. ShortData gives 3 values where 4 x 3 = 12 are needed.
// FlippedUnknownGid is 0x80000000 + 42, and the message must show 42, without the flag. Gid 7 lies
// between the collection's first and last gid but is its deleted id 2. The .tsx reference is in no
// table, yet the expected message is about XML and not about a failed load, so the extension has
// to be judged first. FaultInsideExternalTileset leaves the map alone and replaces the tileset
// instead.
INSTANTIATE_TEST_SUITE_P(
    Faults, MapFault,
    testing::Values(
        MapFaultCase{"Isometric", "/orientation", R"("isometric")", "Maps/level.tmj", "/orientation",
                     "orientation 'isometric' is not supported; only orthogonal maps are"},
        MapFaultCase{"Infinite", "/infinite", "true", "Maps/level.tmj", "/infinite",
                     "infinite maps are not supported; turn off 'Infinite' in the map properties"},
        MapFaultCase{"Base64", "/layers/0/encoding", R"("base64")", "Maps/level.tmj", "/layers/0/encoding",
                     "encoding 'base64' is not supported; save tile layers in the CSV format"},
        MapFaultCase{"Compressed", "/layers/0/compression", R"("zlib")", "Maps/level.tmj",
                     "/layers/0/compression", "compression 'zlib' is not supported"},
        MapFaultCase{"ShortData", "/layers/0/data", "[1, 2, 3]", "Maps/level.tmj", "/layers/0/data",
                     "expected 12 tiles (4 x 3), got 3"},
        MapFaultCase{"GidPastEveryTileset", "/layers/0/data/3", "99", "Maps/level.tmj", "/layers/0/data/3",
                     "tile gid 99 is in no tileset"},
        MapFaultCase{"GidInCollectionGap", "/layers/0/data/3", "7", "Maps/level.tmj", "/layers/0/data/3",
                     "tile gid 7 is in no tileset"},
        MapFaultCase{"FlippedUnknownGid", "/layers/1/layers/0/data/0", "2147483690", "Maps/level.tmj",
                     "/layers/1/layers/0/data/0", "tile gid 42 is in no tileset"},
        MapFaultCase{"NegativeGid", "/layers/0/data/0", "-1", "Maps/level.tmj", "/layers/0/data/0",
                     "expected an unsigned 32-bit integer"},
        MapFaultCase{"GidNotANumber", "/layers/0/data/0", R"("1")", "Maps/level.tmj", "/layers/0/data/0",
                     "expected an unsigned integer, got string"},
        MapFaultCase{"MissingExternalTileset", "/tilesets/0/source", R"("../Sets/gone.tsj")",
                     "Maps/level.tmj", "/tilesets/0/source", "cannot load external tileset 'Sets/gone.tsj'"},
        MapFaultCase{"XmlTileset", "/tilesets/0/source", R"("../Sets/icons.tsx")", "Maps/level.tmj",
                     "/tilesets/0/source", "tileset 'Sets/icons.tsx' is in XML; export it as JSON (.tsj)"},
        MapFaultCase{"FaultInsideExternalTileset", "", "", "Sets/icons.tsj", "/tilecount",
                     "expected an integer, got string",
                     R"({"name": "icons", "tilecount": "3", "tilewidth": 16, "tileheight": 16})"},
        MapFaultCase{"ZeroTileWidth", "/tilewidth", "0", "Maps/level.tmj", "/tilewidth",
                     "must be greater than 0"}),
    [](const testing::TestParamInfo<MapFaultCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
