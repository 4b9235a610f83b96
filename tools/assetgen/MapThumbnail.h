// The thumbnail of a snake map, drawn from the map template itself so it can never disagree with the
// board: every cell in the colour its tile declares (the Tiled tile property "color", "#RRGGBB" or
// "#AARRGGBB"), on a round-cornered card, with the snake's head on the template's "pointStart".
// The template names its board through its Tilemap component's "map" (a resource path, found as
// .tmj or .json under `assetsRoot`); external tilesets are resolved against the map file.
#pragma once

#include <filesystem>
#include <string>

namespace assetgen {

// False with `error` set, naming the file and the fault, when the template, the map or a tileset
// cannot be read, or the PNG cannot be written.
bool RenderMapThumbnail(const std::filesystem::path& mapTemplate, const std::filesystem::path& assetsRoot,
                        const std::filesystem::path& png, int size, std::string* error);

}  // namespace assetgen
