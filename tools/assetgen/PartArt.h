// Turns a character's look into the SVG documents of its parts (head with hair, face and hat; body;
// arm; leg; the mouth shut and open; the props; what hangs behind), each on the canvas its rig
// slot expects (SingerRig.h), by filling the part library's fragments with the look's colours.
#pragma once

#include <string>

#include "CharacterLook.h"

namespace assetgen {

enum class PartKind { Head, Body, Arm, Leg, Mouth, MouthOpen, PropR, PropL, Back, Tail };

struct PartCanvas {
    int width;
    int height;
};

PartCanvas CanvasOf(PartKind kind);

// The part as a whole SVG document, or "" when the look has none of it (no hat is still a head).
std::string PartSvg(PartKind kind, const SingerLook& look, const PartLibrary& parts);

// The round badge of an icon in the role's colour (192 x 192).
std::string BadgeSvg(const SingerLook& look, const PartLibrary& parts);

// A theme's backdrop fragment as a document of `width` x `height` (drawn at 512 x 320).
std::string BackdropSvg(const std::string& fragment, int width, int height);

// "{p}" -> the look's primary colour, and so on for every placeholder the fragments use.
std::string FillPlaceholders(const std::string& fragment, const SingerLook& look, const PartLibrary& parts);

// "#rrggbb" scaled toward black by `factor` (0.8 = 20 % darker) or toward white (`factor` > 1).
std::string Shade(const std::string& color, double factor);

}  // namespace assetgen
