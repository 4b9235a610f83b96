// A theme's default character, the plain stand-in an empty slot shows: the theme's base figure in
// muted colours, drawn as one sprite (plus a blink and three puff frames), played by a sprite
// animator whose controller has the states "Idle_1", "Idle_2", "Idle_3" (breathe and blink, look
// around, hop) and "Remove" (a puff, then the stand-in pops back in).
//   Gameplay/CharDefault/<Theme>.json, <Theme>/StandIn.png (+ .sprite.json), <Theme>/Moves.json
#pragma once

#include <filesystem>

#include "CharacterLook.h"

namespace assetgen {

void WriteDefaultCharacter(const ThemeLook& theme, const PartLibrary& parts,
                           const std::filesystem::path& outRoot);

}  // namespace assetgen
