/*
 * Produces everything a theme's plain character needs at run time: a sprite sheet, a set of
 * keyframed states and an object description that ties them together. The images are drawn first,
 * packed under short entry names, and then referred to as "<sheet>,<entry>" from the two JSON
 * files. Those names are plain strings in several places, so renaming an entry means changing each
 * reference as well.
 */
#include "DefaultCharacter.h"

#include "PartArt.h"
#include "SingerRig.h"
#include "SpriteSheetPacker.h"
#include "TextFile.h"

namespace assetgen {
namespace {

using nlohmann::ordered_json;

constexpr int kWidth = 260;
constexpr int kHeight = 400;
// The y of the ground line, counted from the top of the canvas, which leaves 8 pixels below the
// feet. The sheet's pivot is derived from it.
constexpr double kGround = 392;

// The species must have an entry in mouthY, otherwise at() throws std::out_of_range.
std::shared_ptr<RasterImage> Pose(const SingerLook& look, const PartLibrary& parts) {
    return std::make_shared<RasterImage>(
        DrawPose(RenderParts(look, parts), parts.mouthY.at(look.species), kWidth, kHeight, 1.0, kGround));
}

// A cloud of `puffs` circles around the figure's middle, growing and thinning with `stage`.
std::shared_ptr<RasterImage> Puff(const SingerLook& look, int stage) {
    // Stage 0 gives spread 40, radius 46 and opacity 1; stage 2 gives 100, 30 and 0.4. At stage 2
    // the outer circles run from x = 0 to 260, the full canvas width, so a larger spread needs a
    // wider canvas.
    const double spread = 40 + 30 * stage, radius = 46 - 8 * stage, opacity = 1.0 - 0.3 * stage;
    std::string circles;
    const double cx = kWidth / 2.0, cy = kGround - 150;
    const double offsets[][2] = {{0, 0}, {-1, -0.4}, {1, -0.3}, {-0.6, 0.7}, {0.7, 0.6}, {0, -1}};
    for (const auto& o : offsets)
        circles += "<circle cx='" + std::to_string(cx + o[0] * spread) + "' cy='" +
                   std::to_string(cy + o[1] * spread) + "' r='" + std::to_string(radius) + "'/>";
    // The opacity sits on the group, so the cloud fades as one shape and overlapping circles do
    // not show through each other. The outline needs colour "a" in the look; at() throws without
    // it.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(kWidth) +
                            "' height='" + std::to_string(kHeight) + "'><g fill='#ffffff' stroke='" +
                            look.colors.at("a") + "' stroke-width='6' opacity='" + std::to_string(opacity) +
                            "'>" + circles + "</g></svg>";
    auto image = std::make_shared<RasterImage>(kWidth, kHeight);
    image->DrawSvg(svg, 0, 0, kWidth, kHeight, look.id + " puff");
    return image;
}

std::shared_ptr<RasterImage> Shadow() {
    auto image = std::make_shared<RasterImage>(180, 40);
    image->DrawSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' width='180' height='40'><ellipse cx='90' cy='20' rx='84' "
        "ry='16' fill='#000000' opacity='0.22'/></svg>",
        0, 0, 180, 40, "shadow");
    return image;
}

ordered_json Key(double time) {
    return {{"time", time}};
}

ordered_json State(const std::string& name, double length, bool loop, ordered_json keys) {
    return {{"name", name}, {"length", length}, {"loop", loop}, {"keys", std::move(keys)}};
}

// The first key of each state sets sprite, scale, rotation and position, so a state does not
// depend on where the previous one stopped. Later keys carry only what changes.
ordered_json Controller(const std::string& sheet) {
    const std::string idle = sheet + ",idle", blink = sheet + ",blink";
    auto at = [](double t, std::initializer_list<std::pair<const char*, ordered_json>> values) {
        ordered_json k = Key(t);
        for (const auto& [name, value] : values) k[name] = value;
        return k;
    };
    using V = ordered_json;
    // Each looping state ends with the values it began with, so it repeats without a jump. The
    // blinks last 0.15 s in "Idle_1" and 0.12 s in "Idle_2". "Remove" does not loop: it switches
    // from the last puff to the idle sprite at a fifth of its size, overshoots, and settles at
    // full size.
    ordered_json states = ordered_json::array();
    // Breathing, with a blink near the end.
    states.push_back(
        State("Idle_1", 2.4, true,
              {at(0, {{"sprite", idle}, {"scale", V{1, 1}}, {"rotation", 0}, {"position", V{0, 0}}}),
               at(1.2, {{"scale", V{1.03, 0.97}}}), at(1.8, {{"sprite", blink}}),
               at(1.95, {{"sprite", idle}}), at(2.4, {{"scale", V{1, 1}}})}));
    // Looking around.
    states.push_back(
        State("Idle_2", 3.0, true,
              {at(0, {{"sprite", idle}, {"rotation", 0}, {"scale", V{1, 1}}, {"position", V{0, 0}}}),
               at(0.6, {{"rotation", 5}}), at(1.2, {{"rotation", 5}}), at(1.5, {{"sprite", blink}}),
               at(1.62, {{"sprite", idle}}), at(1.9, {{"rotation", -5}}), at(2.5, {{"rotation", -5}}),
               at(3.0, {{"rotation", 0}})}));
    // Two little hops.
    states.push_back(State(
        "Idle_3", 2.0, true,
        {at(0, {{"sprite", idle}, {"position", V{0, 0}}, {"scale", V{1, 1}}, {"rotation", 0}}),
         at(0.15, {{"scale", V{1.06, 0.94}}, {"position", V{0, 0}}}),
         at(0.35, {{"position", V{0, 0.22}}, {"scale", V{0.97, 1.04}}}),
         at(0.55, {{"position", V{0, 0}}, {"scale", V{1.05, 0.95}}}), at(0.7, {{"scale", V{1, 1}}}),
         at(0.85, {{"position", V{0, 0.16}}}), at(1.0, {{"position", V{0, 0}}, {"scale", V{1.03, 0.97}}}),
         at(1.15, {{"scale", V{1, 1}}}), at(2.0, {{"position", V{0, 0}}, {"scale", V{1, 1}}})}));
    // The puff when a beat leaves the slot, then the stand-in pops back.
    states.push_back(State(
        "Remove", 0.48, false,
        {at(0,
            {{"sprite", sheet + ",puff_0"}, {"scale", V{0.7, 0.7}}, {"rotation", 0}, {"position", V{0, 0}}}),
         at(0.08, {{"sprite", sheet + ",puff_1"}, {"scale", V{1.05, 1.05}}}),
         at(0.18, {{"sprite", sheet + ",puff_2"}, {"scale", V{1.2, 1.2}}}),
         at(0.26, {{"sprite", idle}, {"scale", V{0.2, 0.2}}}), at(0.4, {{"scale", V{1.1, 0.94}}}),
         at(0.48, {{"scale", V{1, 1}}})}));
    // The default must be the name of one of the states above.
    return {{"default", "Idle_1"}, {"states", states}};
}

}  // namespace

void WriteDefaultCharacter(const ThemeLook& theme, const PartLibrary& parts,
                           const std::filesystem::path& outRoot) {
    const std::string folder = "Gameplay/CharDefault/" + theme.mode;
    const std::string sheet = folder + "/StandIn";
    // A copy, so the theme's own look keeps its face. Only the face differs, so a blink does not
    // shift the figure.
    SingerLook blinking = theme.standIn;
    blinking.face = "closed";
    // The ground line as a fraction of the height from the bottom: (400 - 392) / 400 = 0.02. With
    // the pivot at the feet, squashing and popping grow from the ground. The puffs share the
    // canvas and pivot, so they line up with the figure.
    const double pivotY = (kHeight - kGround) / kHeight;
    std::vector<SheetEntry> entries = {
        {"idle", Pose(theme.standIn, parts), 0.5, pivotY}, {"blink", Pose(blinking, parts), 0.5, pivotY},
        {"puff_0", Puff(theme.standIn, 0), 0.5, pivotY},   {"puff_1", Puff(theme.standIn, 1), 0.5, pivotY},
        {"puff_2", Puff(theme.standIn, 2), 0.5, pivotY},   {"shadow", Shadow(), 0.5, 0.5}};
    WriteSpriteSheet(entries, 1024, outRoot / (sheet + ".png"), 100);
    // The idle pose must stay the first entry, because this saves it as the preview that the
    // contact sheet looks for under the same path.
    entries.front().image->WritePng(outRoot / "Review" / "StandIn" / (theme.mode + ".png"));
    WriteJsonFile(outRoot / (folder + "/Moves.json"), Controller(sheet));

    // Sorting order -1 puts the shadow behind the character, which is drawn at 0. As a child with
    // its own sprite, it is not part of the character's keyed sprite changes.
    ordered_json shadow = {
        {"name", "shadow"},
        {"position", {0, 0.04, 0}},
        {"components", {{{"type", "SpriteRenderer"}, {"sprite", sheet + ",shadow"}, {"sortingOrder", -1}}}}};
    // The animator names the moves file without its extension, while the sprite shown at the start
    // is the same idle entry that "Idle_1" begins with.
    ordered_json root = {{"name", "CharDefault_" + theme.mode},
                         {"components",
                          {{{"type", "SpriteRenderer"}, {"sprite", sheet + ",idle"}, {"sortingOrder", 0}},
                           {{"type", "SpriteAnimator"}, {"controller", folder + "/Moves"}}}},
                         {"children", {shadow}}};
    WriteJsonFile(outRoot / (folder + ".json"), root);
}

}  // namespace assetgen
