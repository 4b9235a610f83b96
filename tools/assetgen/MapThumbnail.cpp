/*
 * Draws a square picture of a tile map from two kinds of JSON: a template that gives the start
 * point and names the map, and the map with its tilesets. ReadPlacement runs first because its map
 * path is what ResolveMap looks up, and ReadBoard then reduces the layers to one tile id per cell
 * plus a colour table. DrawBoard needs only those two results. The helpers report failure by
 * throwing, and RenderMapThumbnail turns that into false and a message.
 */
#include "MapThumbnail.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "CairoPng.h"

namespace assetgen {
namespace {

using nlohmann::json;

// Channels run from 0 to 1, as cairo takes them.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

struct Board {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> gids;  // topmost non-empty gid per cell, row 0 the top row
    // Keyed by the map-wide gid, not the id inside a tileset. A gid without an entry is left
    // undrawn, so the card shows through.
    std::map<uint32_t, Rgba> colours;
};

// Filled in two steps: ReadPlacement stores the start point's own position, then FindBoard
// subtracts the board's offset from it.
struct Placement {
    std::string mapPath;
    double startX = 0, startY = 0;  // pointStart relative to the board's origin
};

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        // The parser's message does not say which file it was reading, so the path is put in
        // front.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// A field of the wrong kind, or a required one missing, named with its file.
template <class Read>
auto Reading(const std::filesystem::path& file, Read read) {
    try {
        return read();
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

double PositionOf(const json& node, int axis) {
    const json& p = node.value("position", json::array());
    // A missing or short position counts as 0 on that axis, but an element that is not a number
    // throws a JSON error, which Reading labels with the file.
    return p.is_array() && static_cast<int>(p.size()) > axis ? p[axis].get<double>() : 0.0;
}

// Depth first, like the game's own search: the first Tilemap below (or on) `node`.
bool FindBoard(const json& node, double x, double y, Placement& out) {
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == "Tilemap") {
            out.mapPath = c.value("map", "");
            // x and y are the summed positions of the nodes walked through below the root. A start
            // at (5, 3) with a board at (1, 0) inside a parent at (0, 1) becomes (4, 2).
            out.startX -= x;
            out.startY -= y;
            return true;
        }
    // The first hit ends the search, even if its map name is empty; ReadPlacement rejects that
    // case afterwards.
    for (const json& child : node.value("children", json::array()))
        if (FindBoard(child, x + PositionOf(child, 0), y + PositionOf(child, 1), out)) return true;
    return false;
}

Placement ReadPlacement(const std::filesystem::path& file) {
    const json root = ReadJson(file);
    Placement placement;
    bool haveStart = false;
    // Only direct children are looked at, so pointStart's position is in the root's space, the
    // same space FindBoard sums its offsets in. The first match wins.
    for (const json& child : root.value("children", json::array()))
        if (child.value("name", "") == "pointStart") {
            placement.startX = PositionOf(child, 0);
            placement.startY = PositionOf(child, 1);
            haveStart = true;
            break;
        }
    if (!haveStart) throw std::runtime_error(file.string() + ": no direct child \"pointStart\"");
    // Must come after the start point is stored, since FindBoard subtracts from the values already
    // in placement.
    if (!FindBoard(root, 0, 0, placement) || placement.mapPath.empty())
        throw std::runtime_error(file.string() + ": no Tilemap component with a \"map\"");
    return placement;
}

std::optional<Rgba> ParseColour(const std::string& text) {
    // Length counts the hash sign: six or eight hex digits, and eight of them exactly fill the 32
    // bits of v.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // Alpha is the leading byte of the long form, and the short form is opaque. "#80FF0000" gives
    // alpha 128/255, about 0.5, with red 1 and green and blue 0.
    const double a = text.size() == 9 ? ((v >> 24) & 0xff) / 255.0 : 1.0;
    return Rgba{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, a};
}

void ReadTileColours(const json& tileset, uint32_t firstGid, const std::string& where, Board& board) {
    for (const json& tile : tileset.value("tiles", json::array())) {
        for (const json& property : tile.value("properties", json::array())) {
            // Tiles without this property are simply skipped; only one that is present but
            // unreadable is an error.
            if (property.value("name", "") != "color") continue;
            const std::optional<Rgba> colour = ParseColour(property.value("value", ""));
            if (!colour)
                throw std::runtime_error(where + ": tile " + std::to_string(tile.value("id", -1)) +
                                         " has a \"color\" that is not #RRGGBB or #AARRGGBB");
            // Tile ids restart at 0 in each tileset, and firstGid shifts them into the map's
            // numbering: id 4 in a tileset starting at 101 is gid 105.
            board.colours[firstGid + tile.value("id", 0)] = *colour;
        }
    }
}

// Layers are visited in file order, bottom to top, so a later one overwrites the cell. Groups
// recurse in place, which keeps their layers at the right depth.
void PaintLayers(const json& layers, const std::string& where, Board& board) {
    for (const json& layer : layers) {
        if (layer.value("type", "") == "group") {
            PaintLayers(layer.value("layers", json::array()), where, board);
            continue;
        }
        if (layer.value("type", "") != "tilelayer") continue;
        const json& data = layer.at("data");
        // Both the declared size and the real number of cells are checked, because the loop below
        // indexes board.gids with the layer's own index.
        if (layer.value("width", 0) != board.width || layer.value("height", 0) != board.height ||
            data.size() != board.gids.size())
            throw std::runtime_error(where + ": layer \"" + layer.value("name", "") +
                                     "\" is not the map's size");
        for (size_t i = 0; i < data.size(); ++i) {
            // Tiled keeps flip and rotation flags in the top four bits. Clearing them makes a
            // flipped tile 0x80000005 look up the same colour as tile 5.
            const uint32_t gid = data[i].get<uint32_t>() & 0x0fffffffu;
            // An empty cell keeps what lies below it. A filled one replaces it even when its tile
            // has no colour, so that cell then stays undrawn.
            if (gid != 0) board.gids[i] = gid;
        }
    }
}

Board ReadBoard(const std::filesystem::path& file) {
    const json map = ReadJson(file);
    Board board;
    board.width = map.value("width", 0);
    board.height = map.value("height", 0);
    if (board.width <= 0 || board.height <= 0)
        throw std::runtime_error(file.string() + ": no width and height");
    // Starts with every cell empty, and has to be sized before PaintLayers, which compares each
    // layer with it.
    board.gids.assign(static_cast<size_t>(board.width) * board.height, 0);
    for (const json& ref : map.value("tilesets", json::array())) {
        const uint32_t firstGid = ref.value("firstgid", 1u);
        if (ref.contains("source")) {
            // The path in "source" is relative to the map file, not to the assets root. The
            // external file carries the tiles, while firstgid stays in the map's reference.
            const std::filesystem::path external = file.parent_path() / ref.at("source").get<std::string>();
            ReadTileColours(ReadJson(external), firstGid, external.string(), board);
        } else {
            ReadTileColours(ref, firstGid, file.string(), board);
        }
    }
    PaintLayers(map.value("layers", json::array()), file.string(), board);
    return board;
}

std::filesystem::path ResolveMap(const std::filesystem::path& root, const std::string& resourcePath) {
    // The order matters: when both files exist, the .tmj is used.
    for (const char* ext : {".tmj", ".json"}) {
        const std::filesystem::path candidate = root / (resourcePath + ext);
        if (std::filesystem::exists(candidate)) return candidate;
    }
    throw std::runtime_error("no map \"" + resourcePath + "\" (.tmj or .json) under " + root.string());
}

void DrawSnakeHead(cairo_t* cr, double cx, double cy, double cell) {
    // The floor of 6 pixels keeps the head visible on big maps: a cell of 4 pixels would give a
    // radius of 3.6.
    const double r = std::max(cell * 0.9, 6.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.82, 0.25);
    // Keeps the circle as the current path, so the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.25);
    cairo_set_source_rgb(cr, 0.45, 0.22, 0.05);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * r * 0.38, cy - r * 0.2, r * 0.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.12, 0.08, 0.05);
        cairo_fill(cr);
    }
}

void DrawBoard(cairo_t* cr, const Board& board, const Placement& placement, double side) {
    RoundedRectPath(cr, 0, 0, side, side, side * 0.16);
    cairo_set_source_rgb(cr, 0.13, 0.17, 0.24);
    cairo_fill_preserve(cr);
    // Everything drawn after this is cut to the rounded card, including the head when it stands
    // near the edge.
    cairo_clip(cr);
    const double margin = side * 0.08;
    // The tighter axis sets the size, so cells stay square and the board is centred on the other.
    // A 20 by 10 board on side 256 gets cells of 10.752 and starts at left 20.48, top 74.24.
    const double cell = std::min((side - 2 * margin) / board.width, (side - 2 * margin) / board.height);
    const double left = (side - cell * board.width) / 2, top = (side - cell * board.height) / 2;
    for (int row = 0; row < board.height; ++row)
        for (int col = 0; col < board.width; ++col) {
            const uint32_t gid = board.gids[static_cast<size_t>(row) * board.width + col];
            const auto colour = board.colours.find(gid);
            if (gid == 0 || colour == board.colours.end()) continue;
            const Rgba& c = colour->second;
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            // A hair of overlap so neighbouring cells leave no seams at fractional sizes.
            cairo_rectangle(cr, left + col * cell, top + row * cell, cell + 0.5, cell + 0.5);
            cairo_fill(cr);
        }
    // Rounded to a whole cell, so a start point slightly off the grid still puts the head in the
    // middle of a cell.
    const double startCol = std::nearbyint(placement.startX), startRowUp = std::nearbyint(placement.startY);
    // The template's y grows upwards while picture rows grow downwards. With height 10 and a start
    // 2 rows up, the head is centred 7.5 cells below the board's top.
    DrawSnakeHead(cr, left + (startCol + 0.5) * cell, top + (board.height - 1 - startRowUp + 0.5) * cell,
                  cell);
}

}  // namespace

bool RenderMapThumbnail(const std::filesystem::path& mapTemplate, const std::filesystem::path& assetsRoot,
                        const std::filesystem::path& png, int size, std::string* error) {
    try {
        const Placement placement = Reading(mapTemplate, [&] { return ReadPlacement(mapTemplate); });
        const std::filesystem::path mapFile = ResolveMap(assetsRoot, placement.mapPath);
        const Board board = Reading(mapFile, [&] { return ReadBoard(mapFile); });
        CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot allocate the image");
        {
            // The inner scope ends the drawing context before the surface is written out.
            CairoContext cr(cairo_create(surface.get()));
            DrawBoard(cr.get(), board, placement, size);
        }
        return WritePngAtomically(surface.get(), png, error);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace assetgen
