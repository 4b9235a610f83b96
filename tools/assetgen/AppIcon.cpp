#include "AppIcon.h"

#include <stdexcept>

#include "PartArt.h"
#include "RasterImage.h"
#include "TextFile.h"

namespace assetgen {
namespace {

// The inside of a whole SVG document, to be placed in another one.
std::string Inner(const std::string& document) {
    const size_t open = document.find('>');
    const size_t close = document.rfind("</svg>");
    if (open == std::string::npos || close == std::string::npos || close < open) return "";
    return document.substr(open + 1, close - open - 1);
}

std::string Placed(const std::string& document, double x, double y, double scale) {
    const std::string inner = Inner(document);
    if (inner.empty()) return "";
    return "<g transform='translate(" + std::to_string(x) + " " + std::to_string(y) + ") scale(" +
           std::to_string(scale) + ")'>" + inner + "</g>";
}

// An eighth note whose head sits at (x, y), tilted a little, in `color` with the art's ink outline.
std::string Note(double x, double y, double scale, const std::string& color) {
    return "<g transform='translate(" + std::to_string(x) + " " + std::to_string(y) + ") scale(" +
           std::to_string(scale) +
           ") rotate(-12)'>"
           "<path d='M7 0 L7 -44 Q16 -36 26 -34 Q20 -26 10 -30 L10 0 Z' fill='" +
           color +
           "' stroke='#2b2238' stroke-width='3' stroke-linejoin='round'/>"
           "<ellipse cx='0' cy='0' rx='11' ry='8' fill='" +
           color + "' stroke='#2b2238' stroke-width='3'/></g>";
}

}  // namespace

std::string AppIconSvg(const SingerLook& singer, const PartLibrary& parts) {
    const std::string role = parts.roleColors.at(singer.role);
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256' viewBox='0 0 256 256'>"
        "<defs>"
        "<linearGradient id='stage' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0' stop-color='#4a3a78'/><stop offset='1' stop-color='#1d1730'/></linearGradient>"
        "<linearGradient id='beam' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0' stop-color='#fff6c8' stop-opacity='0.55'/>"
        "<stop offset='1' stop-color='#fff6c8' stop-opacity='0.05'/></linearGradient>"
        "<clipPath id='card'><rect x='8' y='8' width='240' height='240' rx='52'/></clipPath>"
        "</defs>"
        "<rect x='8' y='8' width='240' height='240' rx='52' fill='url(#stage)'/>"
        "<g clip-path='url(#card)'>"
        "<path d='M104 8 L152 8 L232 256 L24 256 Z' fill='url(#beam)'/>"
        "<ellipse cx='128' cy='236' rx='96' ry='22' fill='#fff6c8' opacity='0.22'/>";

    // The head as the rig draws it (170 x 210, centre 85,140), singing: the open mouth in place.
    constexpr double kHeadScale = 1.05;
    const double headX = 128 - 85 * kHeadScale, headY = 238 - 210 * kHeadScale;
    svg += Placed(PartSvg(PartKind::Head, singer, parts), headX, headY, kHeadScale);
    const std::string mouth = PartSvg(PartKind::MouthOpen, singer, parts);
    if (!mouth.empty()) {
        const double pivotFromTop = 210 - 6;
        const double mouthTop = pivotFromTop - parts.mouthY.at(singer.species) - 16;
        svg += Placed(mouth, headX + (85 - 24) * kHeadScale, headY + mouthTop * kHeadScale, kHeadScale);
    }
    svg += Placed(PartSvg(PartKind::PropR, singer, parts), 146, 138, 0.8);
    svg += "</g>";
    svg += Note(46, 92, 1.0, role) + Note(206, 64, 0.8, Shade(role, 1.4));
    svg +=
        "<rect x='8' y='8' width='240' height='240' rx='52' fill='none' stroke='#2b2238' stroke-width='6'/>";
    svg += "</svg>\n";
    return svg;
}

void WriteAppIcons(const SingerLook& singer, const PartLibrary& parts, const std::filesystem::path& outFolder,
                   const std::vector<int>& sizes) {
    const std::string svg = AppIconSvg(singer, parts);
    std::filesystem::create_directories(outFolder);
    WriteTextFile(outFolder / "beatstage.svg", svg);
    for (int size : sizes) {
        RasterImage image(size, size);
        image.DrawSvg(svg, 0, 0, size, size, "the application icon");
        image.WritePng(outFolder / ("beatstage-" + std::to_string(size) + ".png"));
    }
}

}  // namespace assetgen
