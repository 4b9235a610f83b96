// A theme's animated picture for the theme list and the audition level cards: the theme's backdrop
// with three of its singers in front, each bobbing to its own sprite-animator loop (scale and
// sway about its feet, so the picture animates at any card size).
//   UI/ModeAnim/<Theme>.json, <Theme>/Backdrop.png, <Theme>/Singer_<k>.png, <Theme>/Bob_<k>.json
#pragma once

#include <filesystem>
#include <vector>

#include "CharacterLook.h"
#include "RasterImage.h"

namespace assetgen {

void WriteModeAnimPicture(const ThemeLook& theme, const std::vector<const RasterImage*>& singers,
                          const std::filesystem::path& outRoot);

// The picture as the template lays it out at rest, `width` x `height` (for the contact sheet).
RasterImage DrawModeAnimPicture(const RasterImage& backdrop, const std::vector<const RasterImage*>& singers,
                                int width, int height);

}  // namespace assetgen
