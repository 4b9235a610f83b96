// The listening sheet of a theme: every beat in turn (its clip sequence once, at least two steps), then
// the sheet's review set together over four steps twice, read back from the rendered clips.
#pragma once

#include <filesystem>

#include "BeatSheet.h"

namespace assetgen {

// Throws std::runtime_error when a clip is missing.
void WriteReview(const BeatSheet& sheet, const std::filesystem::path& generatedRoot,
                 const std::filesystem::path& out);

}  // namespace assetgen
