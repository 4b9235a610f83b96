/*
 * Decodes template JSON into engine field types and reports bad input as a FieldError. Vectors and
 * colour arrays are checked for shape, then read item by item through Num. Sprites, materials and
 * audio clips are read as a path and loaded through Resources: null or an empty path gives a null
 * pointer, while a path that loads nothing is an error.
 */
#include "engine/resources/FieldCodec.h"

#include "engine/resources/Resources.h"

namespace engine {

using nlohmann::json;

// Asks Resources on each call; an empty path gives null without a load.
const GameObject* TemplateRef::get() const {
    return path.empty() ? nullptr : Resources::Instance().LoadTemplate(path);
}

// The caller must have checked that j is an array longer than i, because indexing a const json
// past its end is undefined.
static float Num(const json& j, size_t i) {
    if (!j[i].is_number()) throw FieldError("item " + std::to_string(i) + " is not a number");
    return j[i].get<float>();
}

Vec2 FieldCodec<Vec2>::Decode(const json& j) {
    if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y]");
    return {Num(j, 0), Num(j, 1)};
}

Vec3 FieldCodec<Vec3>::Decode(const json& j) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) throw FieldError("expected [x, y] or [x, y, z]");
    return {Num(j, 0), Num(j, 1), j.size() == 3 ? Num(j, 2) : 0.0f};
}

Color FieldCodec<Color>::Decode(const json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) throw FieldError("expected #RRGGBB or #RRGGBBAA");
        if (s[0] != '#') throw FieldError("a colour text starts with #");
        // Digits enter from the left, four bits each, and a six-digit colour then gets alpha ff:
        // "#102030" makes 0x102030, then 0x102030ff. Eight digits fill the 32 bits exactly, so v
        // cannot overflow.
        uint32_t v = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9'
                        ? c - '0'
                        : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1));
            if (d < 0) throw FieldError("'" + s + "' is not a hexadecimal colour");
            v = v * 16 + static_cast<uint32_t>(d);
        }
        if (s.size() == 7) v = (v << 8) | 0xff;
        return Color::FromRGBA(v);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw FieldError("expected [r, g, b, a] or \"#RRGGBBAA\"");
    // In the array form a missing alpha is 1.0, the counterpart of ff in the text form.
    return {Num(j, 0), Num(j, 1), Num(j, 2), j.size() == 4 ? Num(j, 3) : 1.0f};
}

SpritePtr FieldCodec<SpritePtr>::Decode(const json& j) {
    if (j.is_null()) return nullptr;
    std::string path = FieldCodec<std::string>::Decode(j);
    if (path.empty()) return nullptr;
    SpritePtr s;
    // Only the first comma splits: "ui/icons,play" asks for "play" in "ui/icons", and a later
    // comma stays in the second part.
    if (auto comma = path.find(','); comma != std::string::npos)
        s = Resources::Instance().LoadSubSprite(path.substr(0, comma), path.substr(comma + 1));
    else
        s = Resources::Instance().LoadSprite(path);
    if (!s) throw FieldError("no sprite '" + path + "'");
    return s;
}

MaterialPtr FieldCodec<MaterialPtr>::Decode(const json& j) {
    if (j.is_null()) return nullptr;
    std::string path = FieldCodec<std::string>::Decode(j);
    if (path.empty()) return nullptr;
    MaterialPtr m = Resources::Instance().LoadMaterial(path);
    if (!m) throw FieldError("no material '" + path + "'");
    return m;
}

}  // namespace engine

namespace engine {

AudioClipPtr FieldCodec<AudioClipPtr>::Decode(const json& j) {
    if (j.is_null()) return nullptr;
    std::string path = FieldCodec<std::string>::Decode(j);
    if (path.empty()) return nullptr;
    AudioClipPtr clip = Resources::Instance().LoadClip(path);
    if (!clip) throw FieldError("no audio clip '" + path + "'");
    return clip;
}

}  // namespace engine
