/*
 * Produces the same scene in two forms: a finished raster image, and a folder of PNGs and JSON
 * from which the scene is animated. Both take their positions from kPlacements and go through the
 * singers from last to first, so singer 0 ends up in front. WriteModeAnimPicture draws the
 * backdrop, writes one sprite and one bob controller per singer, and lists them all in a single
 * template. The names inside the JSON are built from the same folder string as the files, so the
 * two must change together.
 */
#include "ModeAnimPicture.h"

#include <algorithm>
#include <string>

#include "PartArt.h"
#include "TextFile.h"

namespace assetgen {
namespace {

using nlohmann::ordered_json;

constexpr int kBackdropWidth = 512;
constexpr int kBackdropHeight = 320;
// The bob moves in steps, like drawn animation: a window draws the home screen at this rate, not
// at its frame rate, while the theme pictures dance.
constexpr int kBobFrameRate = 15;

// Where each singer stands, as anchors in the picture: the middle one in front and taller.
struct Placement {
    double minX, minY, maxX, maxY;
};
// Index k here is also the singer's index in the list and the number in its file names, so the
// first singer passed in takes the middle. Y is measured from the bottom.
const Placement kPlacements[] = {{0.36, 0.02, 0.64, 0.98}, {0.04, 0.06, 0.36, 0.8}, {0.64, 0.06, 0.96, 0.8}};

ordered_json BobController(int k, double beat) {
    // The middle singer only squashes and stretches; the outer two also tilt, in opposite
    // directions.
    const double sway = k == 0 ? 0 : (k == 1 ? 4 : -4);
    auto key = [](double t, double sx, double sy, double rot) {
        return ordered_json{{"time", t}, {"scale", {sx, sy}}, {"rotation", rot}};
    };
    ordered_json keys = ordered_json::array();
    // Singers start a third of a beat apart, and the offset also lengthens the loop. With a beat
    // of 0.5 the lengths are 1, about 1.17 and about 1.33, so the three do not repeat in step.
    const double offset = k * beat / 3;
    keys.push_back(key(0, 1, 1, 0));
    keys.push_back(key(offset + beat * 0.25, 1.05, 0.95, sway));
    keys.push_back(key(offset + beat * 0.75, 0.98, 1.03, 0));
    keys.push_back(key(offset + beat * 1.25, 1.05, 0.95, -sway));
    keys.push_back(key(offset + beat * 1.75, 0.98, 1.03, 0));
    // The same pose as the first key, placed exactly at the state's length, so the loop restarts
    // without a jump.
    keys.push_back(key(beat * 2 + offset, 1, 1, 0));
    return {{"default", "Bob"},
            {"states",
             {{{"name", "Bob"},
               {"length", beat * 2 + offset},
               {"loop", true},
               {"frameRate", kBobFrameRate},
               {"keys", keys}}}}};
}

ordered_json SingerObject(const std::string& folder, int k, const Placement& p) {
    // Zero position and size deltas make the object fill its anchor box at whatever size the card
    // has. The pivot at the bottom centre is the point the bob scales and rotates about.
    return {{"name", "singer_" + std::to_string(k)},
            {"rect",
             {{"anchorMin", {p.minX, p.minY}},
              {"anchorMax", {p.maxX, p.maxY}},
              {"pivot", {0.5, 0}},
              {"anchoredPosition", {0, 0}},
              {"sizeDelta", {0, 0}}}},
            {"components",
             {{{"type", "Image"},
               {"sprite", folder + "/Singer_" + std::to_string(k)},
               {"preserveAspect", true},
               {"raycastTarget", false}},
              {{"type", "SpriteAnimator"}, {"controller", folder + "/Bob_" + std::to_string(k)}}}}};
}

}  // namespace

RasterImage DrawModeAnimPicture(const RasterImage& backdrop, const std::vector<const RasterImage*>& singers,
                                int width, int height) {
    RasterImage out(width, height);
    // The scale comes from the width alone, so the backdrop should have the same proportions as
    // the requested picture.
    out.Paste(backdrop, 0, 0, static_cast<double>(width) / backdrop.width());
    // Back ones first, as the template lists them.
    for (int k = static_cast<int>(singers.size()) - 1; k >= 0; --k) {
        // The list may hold at most as many singers as kPlacements has entries, three, because k
        // indexes it directly.
        const Placement& p = kPlacements[k];
        const double boxW = (p.maxX - p.minX) * width, boxH = (p.maxY - p.minY) * height;
        const RasterImage& s = *singers[static_cast<size_t>(k)];
        // Fits the whole singer into its box without distortion. In a 512 by 320 picture the
        // middle box is 143.36 by 307.2, so a 200 by 400 singer is scaled by 0.7168, the limit set
        // by the width.
        const double scale = std::min(boxW / s.width(), boxH / s.height());
        const double x = p.minX * width + (boxW - s.width() * scale) / 2;
        // Anchors count from the bottom but pixels from the top, so the feet rest on the box's
        // lower edge: 320 - 6.4 - 286.72 puts the top of that singer at 26.88.
        const double y = height - p.minY * height - s.height() * scale;
        out.Paste(s, x, y, scale);
    }
    return out;
}

void WriteModeAnimPicture(const ThemeLook& theme, const std::vector<const RasterImage*>& singers,
                          const std::filesystem::path& outRoot) {
    const std::string folder = "UI/ModeAnim/" + theme.mode;
    RasterImage backdrop(kBackdropWidth, kBackdropHeight);
    backdrop.DrawSvg(BackdropSvg(theme.backdrop, kBackdropWidth, kBackdropHeight), 0, 0, kBackdropWidth,
                     kBackdropHeight, theme.mode + " backdrop");
    backdrop.WritePng(outRoot / (folder + "/Backdrop.png"));

    ordered_json children = ordered_json::array();
    children.push_back(
        {{"name", "bg"},
         {"rect", {{"stretch", true}}},
         {"components", {{{"type", "Image"}, {"sprite", folder + "/Backdrop"}, {"raycastTarget", false}}}}});
    // Singers beyond the available places are left out, and fewer simply leave places empty.
    const size_t count = std::min<size_t>(singers.size(), std::size(kPlacements));
    // Drawn back to front: the side singers, then the one in the middle.
    for (size_t i = count; i-- > 0;) {
        const int k = static_cast<int>(i);
        // Files carry an extension, but the sprite and controller names in the template do not.
        singers[i]->WritePng(outRoot / (folder + "/Singer_" + std::to_string(k) + ".png"));
        WriteJsonFile(outRoot / (folder + "/Bob_" + std::to_string(k) + ".json"), BobController(k, 0.5));
        children.push_back(SingerObject(folder, k, kPlacements[k]));
    }
    ordered_json root = {
        {"name", "ModeAnim_" + theme.mode}, {"rect", {{"stretch", true}}}, {"children", children}};
    WriteJsonFile(outRoot / (folder + ".json"), root);
}

}  // namespace assetgen
