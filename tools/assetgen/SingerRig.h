// The one skeleton every singer shares: bones in art pixels (y up, feet at 0, about 300 tall and
// 220 wide with props, so 0.01 world units per pixel puts eight on a portrait stage), the slots in
// draw order with the part each shows, and the setup pose drawn as a picture for icons, previews
// and the contact sheet (the same numbers the engine poses, so the picture is the singer at rest).
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PartArt.h"
#include "RasterImage.h"

namespace assetgen {

struct RigBone {
    const char* name;
    const char* parent;  // null for the root
    double x, y, rotation;
};

struct RigSlot {
    const char* name;
    const char* bone;
    PartKind part;
    double pivotX, pivotY;  // normalised, origin bottom-left, as the skeleton format takes it
    double x, y;            // where the pivot sits in bone space
};

const std::vector<RigBone>& RigBones();
const std::vector<RigSlot>& RigSlots();

// The lift of both arms in the setup pose, degrees out from hanging straight down.
constexpr double kRestArmLift = 12;
// World units per art pixel in the singer templates.
constexpr double kSingerScale = 0.01;

// The rendered parts of one character, by kind; a kind the look lacks is absent.
using PartImages = std::map<PartKind, std::shared_ptr<RasterImage>>;

PartImages RenderParts(const SingerLook& look, const PartLibrary& parts);

// The setup pose drawn on a `width` x `height` image, `pixelsPerUnit` image pixels per art pixel,
// feet at `groundY` from the top and centred.
RasterImage DrawPose(const PartImages& images, int mouthY, int width, int height, double pixelsPerUnit,
                     double groundY);

// Bones and slots of the skeleton file; `spriteOf` names the sprite of a part ("" = none).
nlohmann::ordered_json RigSkeletonJson(const std::string& name, int mouthY,
                                       const std::map<PartKind, std::string>& spriteOf);

}  // namespace assetgen
