/*
 * Assembles SVG text for a singer's parts from fragments in a part library. PartSvg picks the
 * fragments that the look names, fills in their colour placeholders, and wraps the result in a
 * document of the size CanvasOf gives for that kind. An empty string means there is nothing to
 * draw for that part. The badge takes the same route with a fixed size, while the backdrop
 * fragment is wrapped as it stands, with no placeholders filled.
 */
#include "PartArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace assetgen {
namespace {

constexpr const char* kInk = "#2b2238";

std::string Document(int width, int height, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "' viewBox='0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "'>" + body + "</svg>";
}

std::string Mirrored(const std::string& body, int width) {
    // The flip sends x to -x and the translation brings it back onto the canvas: at width 110, a
    // point at 10 moves to 100.
    return "<g transform='translate(" + std::to_string(width) + " 0) scale(-1 1)'>" + body + "</g>";
}

}  // namespace

// These sizes are both the pixel size and the viewBox of the part, so they set the coordinate
// space its fragments are drawn in. Changing one moves or crops the existing art.
PartCanvas CanvasOf(PartKind kind) {
    switch (kind) {
        case PartKind::Head:
            return {170, 210};
        case PartKind::Body:
            return {130, 120};
        case PartKind::Arm:
            return {36, 88};
        case PartKind::Leg:
            return {44, 84};
        case PartKind::Mouth:
        case PartKind::MouthOpen:
            return {48, 32};
        case PartKind::PropR:
        case PartKind::PropL:
            return {110, 110};
        case PartKind::Back:
            return {170, 170};
        case PartKind::Tail:
            return {100, 80};
    }
    return {0, 0};
}

// A factor up to 1 darkens towards black, and above 1 the excess is the share of the way to white.
// For a channel of 128, 0.78 gives 100 and 1.55 gives 198. Text that does not start with a
// six-digit hex colour comes back unchanged.
std::string Shade(const std::string& color, double factor) {
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(color.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3) return color;
    auto scale = [factor](unsigned c) {
        double v = factor <= 1 ? c * factor : c + (255 - c) * (factor - 1);
        return static_cast<unsigned>(std::clamp(std::lround(v), 0L, 255L));
    };
    // Room for the hash sign, six digits and the terminator; the clamp above keeps each channel to
    // two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", scale(r), scale(g), scale(b));
    return text;
}

std::string FillPlaceholders(const std::string& fragment, const SingerLook& look, const PartLibrary& parts) {
    // Starts from the look's own colours, and the derived names set below replace entries with the
    // same name.
    std::map<std::string, std::string> values = look.colors;
    values["ink"] = kInk;
    // The look must define p, s and skin, and its role must be in roleColors: at() throws when a
    // key is missing.
    values["pDark"] = Shade(look.colors.at("p"), 0.78);
    values["sDark"] = Shade(look.colors.at("s"), 0.78);
    values["skinDark"] = Shade(look.colors.at("skin"), 0.8);
    values["n"] = look.number.empty() ? "001" : look.number;
    const std::string role = parts.roleColors.at(look.role);
    values["role"] = role;
    values["roleLight"] = Shade(role, 1.55);

    std::string out;
    out.reserve(fragment.size() + 64);
    for (size_t i = 0; i < fragment.size(); ++i) {
        if (fragment[i] == '{') {
            const size_t end = fragment.find('}', i);
            if (end != std::string::npos) {
                // The name is the text between the braces, so "{p}" looks up p. An unknown name,
                // or a brace that is never closed, is copied out as it is. Inserted values are not
                // scanned again.
                auto it = values.find(fragment.substr(i + 1, end - i - 1));
                if (it != values.end()) {
                    out += it->second;
                    i = end;
                    continue;
                }
            }
        }
        out += fragment[i];
    }
    return out;
}

std::string PartSvg(PartKind kind, const SingerLook& look, const PartLibrary& parts) {
    const PartCanvas canvas = CanvasOf(kind);
    auto fill = [&](const std::string& fragment) { return FillPlaceholders(fragment, look, parts); };
    std::string body;
    switch (kind) {
        case PartKind::Head: {
            const Fragment& hair = parts.Get("hair", look.hairStyle);
            // Later pieces cover earlier ones: back hair, head, face, front hair, then hat. That
            // is why a hair style has two fragments, one on each side of the head.
            body = fill(hair.back) + fill(parts.Get("head", look.species).front) +
                   fill(parts.Get("face", look.face).front) + fill(hair.front) +
                   fill(parts.Get("hat", look.hat).front);
            break;
        }
        case PartKind::Body:
            body = fill(parts.Get("body", look.body).front);
            break;
        case PartKind::Arm:
            body = fill(parts.Get("arm", look.arms).front);
            break;
        case PartKind::Leg:
            body = fill(parts.Get("leg", look.legs).front);
            break;
        case PartKind::Mouth:
            body = fill(parts.Get("mouth", look.mouth).front);
            break;
        case PartKind::MouthOpen:
            // The open mouth uses the same name as the closed one but from its own category, so
            // the two need matching entries.
            body = fill(parts.Get("mouthOpen", look.mouth).front);
            break;
        case PartKind::PropR:
            body = fill(parts.Get("prop", look.prop).front);
            break;
        case PartKind::PropL: {
            const std::string drawn = fill(parts.Get("prop", look.propL).front);
            // An empty prop must stay empty. The mirroring group around it would make the body
            // non-empty, and a blank document would be returned instead of nothing.
            body = drawn.empty() ? "" : Mirrored(drawn, canvas.width);
            break;
        }
        case PartKind::Back:
            body = fill(parts.Get("back", look.back).front);
            break;
        case PartKind::Tail:
            body = fill(parts.Get("tail", look.tail).front);
            break;
    }
    return body.empty() ? "" : Document(canvas.width, canvas.height, body);
}

std::string BadgeSvg(const SingerLook& look, const PartLibrary& parts) {
    return Document(192, 192, FillPlaceholders(parts.badge, look, parts));
}

std::string BackdropSvg(const std::string& fragment, int width, int height) {
    // The fragment is drawn in a fixed 512 by 320 space. At other proportions, slice fills the
    // whole picture and crops the overflow evenly on both sides instead of leaving bars.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "' viewBox='0 0 512 320' preserveAspectRatio='xMidYMid slice'>" +
           fragment + "</svg>";
}

}  // namespace assetgen
