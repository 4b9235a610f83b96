// Makes every character resource of one theme from its look (assets/Characters/<Theme>.chars.json),
// the part library and the theme's beat sheet, under OUTROOT:
//   Gameplay/Singers/<Theme>/<id>.json        singer template (skeleton, audio source, SlotConfig)
//   Gameplay/Singers/<Theme>/Rigs/<id>.skel.json   its skeleton with the "Play" dance
//   Gameplay/Singers/<Theme>/Parts.png (+ .sprite.json)   the theme's part sheet
//   Gameplay/Singers/<Theme>/Fill.mat.json    the material whose "_FillPhase" greys a paused singer
//   Gameplay/CharDefault/<Theme>.json (+ <Theme>/StandIn sheet, <Theme>/Moves controller)
//   Icons/<Theme>/<id>.png                    192 x 192 palette icons
//   UI/ModeAnim/<Theme>.json (+ <Theme>/Backdrop, Singer_<k>, Bob_<k>)   the theme's animated picture
//   Review/Singers/<Theme>/<id>.png, Review/StandIn/<Theme>.png   setup poses, for the contact sheet
//   Review/Stage/<Theme>.json                 a scene of the whole theme dancing (ReviewStage.h)
#pragma once

#include <filesystem>
#include <string>

#include "BeatSheet.h"
#include "CharacterLook.h"

namespace assetgen {

struct CharacterSources {
    std::filesystem::path look;   // <Theme>.chars.json
    std::filesystem::path parts;  // Parts.json
    std::filesystem::path sheet;  // the theme's beat sheet
};

// Throws std::runtime_error naming the file and the fault.
void GenerateThemeCharacters(const CharacterSources& sources, const std::filesystem::path& outRoot);

// The same with the sources already loaded (tests use it).
void GenerateThemeCharacters(const ThemeLook& theme, const PartLibrary& parts, const BeatSheet& sheet,
                             const std::filesystem::path& outRoot);

}  // namespace assetgen
