// The review contact sheet: one PNG with, per theme, every singer's pose, every icon, the default
// character and the theme picture, then every stage background and its icon that the build made.
// Whatever is missing (a theme not generated yet, backgrounds not made) is left out, not an error.
#pragma once

#include <filesystem>
#include <vector>

namespace assetgen {

// `looks` are the themes' look files, for the theme and singer order. Returns the count of pictures drawn.
int WriteContactSheet(const std::filesystem::path& generatedRoot,
                      const std::vector<std::filesystem::path>& looks, const std::filesystem::path& png);

}  // namespace assetgen
