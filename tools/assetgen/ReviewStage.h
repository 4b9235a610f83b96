// A review scene per theme (Review/Stage/<Theme>.json): every singer of the theme dancing on a
// portrait stage four abreast, the theme's default character beside them and the theme picture in a
// corner, so the art and the dances can be watched in the game: beatstage --scene Review/Stage/<Theme>.
#pragma once

#include <filesystem>

#include "BeatSheet.h"

namespace assetgen {

void WriteReviewStage(const BeatSheet& sheet, const std::filesystem::path& outRoot);

}  // namespace assetgen
