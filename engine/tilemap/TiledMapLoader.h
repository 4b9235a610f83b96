// Loads a Tiled JSON map (.tmj) with its tilesets, embedded or external (.tsj).
//
// Supported: orthogonal, finite maps; tile layers with plain array data (Tiled's "CSV" layer format),
// inside groups or not; other layer kinds are skipped. External tilesets are fetched through
// `loadExternal` with their path resolved against the map's folder ("Maps/a.tmj" + "../Sets/b.tsj"
// asks for "Sets/b.tsj"); image paths are resolved the same way, against the file that names them.
//
// Each tile's name is, in order of preference: its class (Tiled's "type" or "class"), its custom
// string property "name", the file stem of its image in an image-collection tileset, or else
// "<tileset name>_<local id>".
//
// Every fault throws ContentError naming the file and the JSON path: bad JSON, an unsupported
// orientation, encoding, compression or infinite map, a data array of the wrong length, a gid no
// tileset holds, an external tileset that cannot be loaded.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/tilemap/TiledMap.h"

namespace engine {

// Returns the text of the file at `relPath`, or nullopt when there is none.
using TiledFileLoader = std::function<std::optional<std::string>(const std::string& relPath)>;

TiledMap ParseTiledMap(const std::string& text, const std::string& fileName,
                       const TiledFileLoader& loadExternal);

// "Maps/level.tmj" + "../Tiles/a.tsj" -> "Tiles/a.tsj". Absolute references are kept as they are.
std::string ResolveRelativePath(const std::string& fromFile, const std::string& reference);

}  // namespace engine
