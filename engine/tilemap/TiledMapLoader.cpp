/*
 * Parses a Tiled JSON map into a TiledMap, checking it on the way so that later code can rely on
 * its form. ParseTiledMap reads the header, then the tilesets, sorts them by firstGid, and then
 * walks the layer tree. That order matters: layers take their default size from the header, and
 * their gids are checked against the sorted tilesets. Faults are reported through the ContentNode
 * at which they were found.
 */
#include "engine/tilemap/TiledMapLoader.h"

#include <algorithm>
#include <map>

#include "engine/core/ContentJson.h"

namespace engine {

namespace {

std::string FileStem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    // A leading dot is part of the name, so ".tile" stays whole while "grass.png" gives "grass".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The fallback is returned unchecked, so callers pass -1 to tell a missing key from a present one;
// a negative value in the file fails before it could be mistaken for that.
int NonNegativeInt(const ContentNode& node, std::string_view key, int fallback) {
    std::optional<ContentNode> child = node.Find(key);
    if (!child) return fallback;
    int value = child->Int();
    if (value < 0) child->Fail("must not be negative");
    return value;
}

int PositiveInt(const ContentNode& node, std::string_view key) {
    ContentNode child = node.Require(key);
    int value = child.Int();
    if (value <= 0) child.Fail("must be greater than 0");
    return value;
}

// Custom string property "name", or "" when the tile has none.
std::string NameProperty(const ContentNode& tile) {
    std::optional<ContentNode> properties = tile.Find("properties");
    if (!properties) return "";
    for (const ContentNode& property : properties->Elements()) {
        // The first property called "name" decides; entries without a name are passed over.
        if (property.StringOr("name", "") != "name") continue;
        return property.Require("value").String();
    }
    return "";
}

// Carries the custom name property beside the tile until TileName has chosen the final name.
struct TileEntry {
    TiledTile tile;
    std::string nameProperty;
};

// Reads the tiles the set lists explicitly. The std::map keeps them in ascending id, the order
// that FindTile's binary search needs; if an id is listed twice, the later entry replaces the
// earlier.
std::map<int, TileEntry> ReadTileEntries(const ContentNode& set, const std::string& setFile) {
    std::map<int, TileEntry> entries;
    std::optional<ContentNode> tiles = set.Find("tiles");
    if (!tiles) return entries;
    for (const ContentNode& node : tiles->Elements()) {
        node.ExpectObject();
        TileEntry entry;
        entry.tile.id = NonNegativeInt(node, "id", -1);
        if (entry.tile.id < 0) node.Fail("missing 'id'");
        // "class" is preferred and "type" is the fallback, as Tiled has used both keys for this
        // value.
        entry.tile.tileClass = node.StringOr("class", node.StringOr("type", ""));
        if (std::optional<ContentNode> image = node.Find("image"))
            entry.tile.image = ResolveRelativePath(setFile, image->String());
        entry.tile.imageWidth = NonNegativeInt(node, "imagewidth", 0);
        entry.tile.imageHeight = NonNegativeInt(node, "imageheight", 0);
        entry.nameProperty = NameProperty(node);
        entries[entry.tile.id] = std::move(entry);
    }
    return entries;
}

// Picks the first that is present: the class, the name property, the image's file stem for a
// collection, and finally the set's name with the local id, such as "board_12". The fallback means
// that a tile gets a name even if the file gives it none.
std::string TileName(const TileEntry& entry, const TiledTileset& set) {
    if (!entry.tile.tileClass.empty()) return entry.tile.tileClass;
    if (!entry.nameProperty.empty()) return entry.nameProperty;
    if (set.IsImageCollection() && !entry.tile.image.empty()) return FileStem(entry.tile.image);
    return set.name + "_" + std::to_string(entry.tile.id);
}

// `setFile` is the file the tileset's own paths are relative to: the map, or the external .tsj.
TiledTileset ReadTilesetBody(const ContentNode& node, const std::string& setFile, uint32_t firstGid) {
    node.ExpectObject();
    TiledTileset set;
    set.firstGid = firstGid;
    set.name = node.Require("name").String();
    set.tileCount = NonNegativeInt(node, "tilecount", -1);
    if (set.tileCount < 0) node.Fail("missing 'tilecount'");
    // Every tile of a sheet gets an entry; refuse a count no real sheet has rather than exhaust memory.
    constexpr int kMaxTiles = 1 << 20;
    // Checked before the loop below creates the entries.
    if (set.tileCount > kMaxTiles)
        node.Require("tilecount").Fail("more than " + std::to_string(kMaxTiles) + " tiles");
    set.columns = NonNegativeInt(node, "columns", 0);
    set.tileWidth = PositiveInt(node, "tilewidth");
    set.tileHeight = PositiveInt(node, "tileheight");
    set.margin = NonNegativeInt(node, "margin", 0);
    set.spacing = NonNegativeInt(node, "spacing", 0);
    // Has to be set before IsImageCollection is asked, both here and in TileName, since an empty
    // image is what marks a collection.
    if (std::optional<ContentNode> image = node.Find("image"))
        set.image = ResolveRelativePath(setFile, image->String());
    set.imageWidth = NonNegativeInt(node, "imagewidth", 0);
    set.imageHeight = NonNegativeInt(node, "imageheight", 0);

    std::map<int, TileEntry> entries = ReadTileEntries(node, setFile);
    if (set.IsImageCollection()) {
        // Ids of a collection can have gaps where tiles were removed; only listed tiles exist.
        for (auto& [id, entry] : entries) set.tiles.push_back(entry.tile);
        for (size_t i = 0; i < set.tiles.size(); ++i)
            set.tiles[i].name = TileName(entries[set.tiles[i].id], set);
    } else {
        for (int id = 0; id < set.tileCount; ++id) {
            // Creates a blank entry for a tile the file does not list, which is why its id is set
            // on the next line. Listed ids at or above tilecount are not copied into the set.
            TileEntry& entry = entries[id];
            entry.tile.id = id;
            entry.tile.name = TileName(entry, set);
            set.tiles.push_back(entry.tile);
        }
    }
    return set;
}

// Reads a tileset embedded in the map or kept in an external file. The firstgid comes from the map
// in both cases, as it depends on which other tilesets the map uses.
TiledTileset ReadTileset(const ContentNode& node, const std::string& mapFile,
                         const TiledFileLoader& loadExternal) {
    node.ExpectObject();
    ContentNode firstGidNode = node.Require("firstgid");
    uint32_t firstGid = firstGidNode.UInt32();
    // Gid 0 means an empty cell, and the top four bits are flip flags, so a tileset cannot start
    // at either.
    if (firstGid == 0 || (firstGid & TileGid::kFlagMask) != 0) firstGidNode.Fail("firstgid out of range");

    std::optional<ContentNode> sourceNode = node.Find("source");
    if (!sourceNode) return ReadTilesetBody(node, mapFile, firstGid);

    // Paths resolve in two steps: map "maps/a.tmj" with source "../sets/b.tsj" gives "sets/b.tsj",
    // and an image "c.png" named in that file then gives "sets/c.png".
    std::string source = ResolveRelativePath(mapFile, sourceNode->String());
    if (EndsWith(source, ".tsx"))
        sourceNode->Fail("tileset '" + source + "' is in XML; export it as JSON (.tsj)");
    // An empty loader counts as a file that could not be loaded.
    std::optional<std::string> text = loadExternal ? loadExternal(source) : std::nullopt;
    if (!text) sourceNode->Fail("cannot load external tileset '" + source + "'");
    nlohmann::json document = ParseJsonContent(*text, source);
    TiledTileset set = ReadTilesetBody(ContentNode(document, source), source, firstGid);
    set.source = source;
    return set;
}

// Flattens the layer tree into map.layers. It refers to the map instead of copying it, and needs
// the map's size and sorted tilesets to be in place already.
class LayerReader {
  public:
    explicit LayerReader(TiledMap& map) : map_(map) {}

    // What a layer takes over from the groups around it; the defaults describe the top level.
    struct Inherited {
        Vec2 offset;
        float opacity = 1;
        bool visible = true;
    };

    // Goes depth first in file order, which keeps the layers bottom first even when groups are
    // nested.
    void ReadLayers(const ContentNode& layers, const Inherited& parent) {
        for (const ContentNode& node : layers.Elements()) {
            node.ExpectObject();
            // Offsets add up, opacities multiply and one hidden group hides everything inside it.
            // A layer of opacity 0.5 in a group of 0.5 ends up at 0.25. The y offset is negated
            // because Tiled counts it downwards.
            Inherited own{parent.offset + Vec2{node.FloatOr("offsetx", 0), -node.FloatOr("offsety", 0)},
                          parent.opacity * node.FloatOr("opacity", 1),
                          parent.visible && node.BoolOr("visible", true)};
            std::string type = node.Require("type").String();
            if (type == "tilelayer")
                ReadTileLayer(node, own);
            else if (type == "group")
                ReadLayers(node.Require("layers"), own);
            // Object and image layers carry nothing a tile board needs.
        }
    }

  private:
    void ReadTileLayer(const ContentNode& node, const Inherited& own) {
        // CSV layers hold their data as a plain JSON array; a missing encoding means the same.
        // Other encodings are refused here, before the data is read.
        std::string encoding = node.StringOr("encoding", "csv");
        if (encoding != "csv")
            node.Require("encoding")
                .Fail("encoding '" + encoding + "' is not supported; save tile layers in the CSV format");
        std::string compression = node.StringOr("compression", "");
        // An empty compression string is accepted as no compression.
        if (!compression.empty())
            node.Require("compression").Fail("compression '" + compression + "' is not supported");
        if (node.Has("chunks")) node.Fail("chunked (infinite) layers are not supported");

        TiledTileLayer layer;
        layer.name = node.StringOr("name", "");
        layer.width = NonNegativeInt(node, "width", map_.width);
        layer.height = NonNegativeInt(node, "height", map_.height);
        layer.offset = own.offset;
        layer.opacity = own.opacity;
        layer.visible = own.visible;

        ContentNode data = node.Require("data");
        data.ExpectArray();
        // Widened to size_t before multiplying, so that large dimensions do not overflow int.
        size_t expected = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
        if (data.json().size() != expected)
            data.Fail("expected " + std::to_string(expected) + " tiles (" + std::to_string(layer.width) +
                      " x " + std::to_string(layer.height) + "), got " + std::to_string(data.json().size()));
        // Reserved after the size check, so the memory asked for matches the data really present
        // and not just the declared dimensions.
        layer.gids.reserve(expected);
        for (size_t i = 0; i < expected; ++i) {
            const nlohmann::json& value = data.json()[i];
            // Maps can be large: build the node (with its path) only off the common case.
            TileGid gid;
            // Values that do not fit, such as negative numbers, strings or ones above 32 bits, go
            // through the node instead, so that an error names the element's path.
            if (value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX)
                gid.raw = value.get<uint32_t>();
            else
                gid.raw = data.At(i).UInt32();
            // IsEmpty ignores the flags, so a value with flag bits alone passes as an empty cell.
            // The raw value is stored with its flags, which drawing needs later.
            if (!gid.IsEmpty() && !map_.TilesetOf(gid))
                data.At(i).Fail("tile gid " + std::to_string(gid.id()) + " is in no tileset");
            layer.gids.push_back(gid);
        }
        map_.layers.push_back(std::move(layer));
    }

    TiledMap& map_;
};

// Fills in the map's dimensions and turns away map kinds the cell layout cannot represent. A
// missing orientation is taken as orthogonal, and a missing "infinite" as false.
void ReadMapHeader(const ContentNode& root, TiledMap& map) {
    root.ExpectObject();
    if (std::optional<ContentNode> orientation = root.Find("orientation")) {
        std::string name = orientation->String();
        if (name != "orthogonal")
            orientation->Fail("orientation '" + name + "' is not supported; only orthogonal maps are");
    }
    if (std::optional<ContentNode> infinite = root.Find("infinite"); infinite && infinite->Bool())
        infinite->Fail("infinite maps are not supported; turn off 'Infinite' in the map properties");
    map.width = PositiveInt(root, "width");
    map.height = PositiveInt(root, "height");
    map.tileWidth = PositiveInt(root, "tilewidth");
    map.tileHeight = PositiveInt(root, "tileheight");
}

}  // namespace

// Joins a reference to the folder of the file naming it and resolves "." and ".." as text, without
// touching the disk. A reference starting with "/" is returned unchanged.
std::string ResolveRelativePath(const std::string& fromFile, const std::string& reference) {
    if (!reference.empty() && reference[0] == '/') return reference;
    size_t slash = fromFile.find_last_of('/');
    std::string joined = (slash == std::string::npos ? "" : fromFile.substr(0, slash + 1)) + reference;

    std::vector<std::string> parts;
    size_t start = 0;
    // The `<=` lets a path ending in "/" produce one last empty part, which is dropped; `start`
    // then passes the end and stops the loop.
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // A ".." removes the folder before it, but not an earlier ".." that was kept:
            // "maps/a.tmj" with "../../x.png" gives "../x.png".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else
                parts.push_back(part);  // above the root: leave it to the loader to refuse
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
    return out;
}

TiledMap ParseTiledMap(const std::string& text, const std::string& fileName,
                       const TiledFileLoader& loadExternal) {
    nlohmann::json document = ParseJsonContent(text, fileName);
    ContentNode root(document, fileName);

    TiledMap map;
    map.fileName = fileName;
    ReadMapHeader(root, map);
    // Tilesets may be missing, but then a layer with any tile in it fails the gid check.
    if (std::optional<ContentNode> tilesets = root.Find("tilesets"))
        for (const ContentNode& node : tilesets->Elements())
            map.tilesets.push_back(ReadTileset(node, fileName, loadExternal));
    // TilesetOf does a binary search on firstGid, so the sort has to happen before the layers are
    // read.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
    LayerReader(map).ReadLayers(root.Require("layers"), {});
    return map;
}

}  // namespace engine
