#include "SingerIcon.h"

namespace assetgen {

RasterImage DrawSingerIcon(const SingerLook& look, const PartLibrary& parts, const PartImages& images) {
    RasterImage icon(kIconSize, kIconSize);
    icon.DrawSvg(BadgeSvg(look, parts), 0, 0, kIconSize, kIconSize, look.id + " badge");

    // The head with its mouth, as the rig places it, so the icon shows the face the stage shows.
    const PartCanvas headCanvas = CanvasOf(PartKind::Head);
    RasterImage face(headCanvas.width, headCanvas.height);
    face.Paste(*images.at(PartKind::Head), 0, 0);
    if (auto mouth = images.find(PartKind::Mouth); mouth != images.end()) {
        const int mouthY = parts.mouthY.at(look.species);
        const double pivotFromTop = headCanvas.height - 6;
        face.Paste(*mouth->second, headCanvas.width / 2.0 - mouth->second->width() / 2.0,
                   pivotFromTop - mouthY - mouth->second->height() / 2.0);
    }
    // The face fills the badge; the top of a tall hat may stand out of it.
    const double headScale = 0.92;
    icon.Paste(face, kIconSize / 2.0 - 85 * headScale - 8, 100 - 140 * headScale, headScale);
    if (auto prop = images.find(PartKind::PropR); prop != images.end()) {
        const double propScale = 0.58;
        icon.Paste(*prop->second, kIconSize - prop->second->width() * propScale - 4,
                   kIconSize - prop->second->height() * propScale - 4, propScale);
    }
    return icon;
}

void WriteSingerIcon(const SingerLook& look, const PartLibrary& parts, const PartImages& images,
                     const std::filesystem::path& png) {
    DrawSingerIcon(look, parts, images).WritePng(png);
}

}  // namespace assetgen
