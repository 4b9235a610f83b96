// A beat's palette icon: the singer's head (face, hair, hat) and its prop on a round badge in the
// colour of the beat's role, so a palette reads by role first and by character second.
#pragma once

#include <filesystem>

#include "CharacterLook.h"
#include "SingerRig.h"

namespace assetgen {

constexpr int kIconSize = 192;

RasterImage DrawSingerIcon(const SingerLook& look, const PartLibrary& parts, const PartImages& images);
void WriteSingerIcon(const SingerLook& look, const PartLibrary& parts, const PartImages& images,
                     const std::filesystem::path& png);

}  // namespace assetgen
