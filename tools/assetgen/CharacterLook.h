// The authored look of a theme's characters: assets/Characters/Parts.json (the SVG fragments every
// part is drawn from) and assets/Characters/<Theme>.chars.json (each beat's palette, costume, face,
// hat, props and dance, over the theme's base look). Loading checks every name against the part
// library, so a misspelt hat or prop fails the build with the file and the JSON path.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

// The SVG fragments by kind ("head", "hat", ...) and name; a fragment with a part drawn behind
// the head (long hair) keeps it in `back`.
struct Fragment {
    std::string front;
    std::string back;
};

struct PartLibrary {
    std::map<std::string, std::map<std::string, Fragment>> kinds;
    std::map<std::string, int> mouthY;  // per species: the mouth's height above the head bone
    std::map<std::string, std::string> roleColors;
    std::string badge;

    // Throws std::runtime_error when the kind or name is unknown.
    const Fragment& Get(const std::string& kind, const std::string& name) const;
    bool Has(const std::string& kind, const std::string& name) const;
};

// Every trait of one character, with the theme's base filled in.
struct SingerLook {
    std::string id;
    std::string role;  // percussion, bass, chords, melody, voice, effect
    std::string species, body, arms, legs, hairStyle, face, mouth, hat, prop, propL, back, tail, dance;
    std::map<std::string, std::string> colors;  // p s a skin hair pants shoe
    std::string number;                         // printed on jumpsuits and tags

    // The traits that make two singers look different, for the distinctness check.
    std::vector<std::string> VisibleTraits() const;
};

struct ThemeLook {
    std::string mode;
    std::filesystem::path file;
    std::vector<SingerLook> singers;  // in file order
    SingerLook standIn;               // the plain default character
    std::string backdrop;             // SVG fragment, 512 x 320
    std::vector<std::string> showcase;

    const SingerLook* Find(const std::string& id) const;
};

PartLibrary LoadPartLibrary(const std::filesystem::path& file);
// Throws std::runtime_error naming the file and the JSON path of the fault.
ThemeLook LoadThemeLook(const std::filesystem::path& file, const PartLibrary& parts);

// The role a beat id's suffix names ("gym_kick" -> percussion), for looks that leave it out.
std::string RoleOfBeat(const std::string& id);

}  // namespace assetgen
