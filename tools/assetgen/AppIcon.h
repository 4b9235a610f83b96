// The game's desktop icon, drawn from its own art: one singer of the stage singing under a spotlight,
// notes rising, on a round-cornered stage card. One SVG document (the scalable icon) that is also
// rendered to the fixed sizes desktops ask for.
//   <out>/beatstage.svg, <out>/beatstage-<size>.png
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CharacterLook.h"

namespace assetgen {

constexpr int kAppIconCanvas = 256;

// The icon as a self-contained SVG document of kAppIconCanvas units square.
std::string AppIconSvg(const SingerLook& singer, const PartLibrary& parts);

// Writes the SVG and one PNG per size. Throws std::runtime_error naming what failed.
void WriteAppIcons(const SingerLook& singer, const PartLibrary& parts, const std::filesystem::path& outFolder,
                   const std::vector<int>& sizes);

}  // namespace assetgen
