#include "CharacterLook.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace assetgen {
namespace {

using nlohmann::json;

const char* const kColorKeys[] = {"p", "s", "a", "skin", "hair", "pants", "shoe"};
const char* const kValidRoles[] = {"percussion", "bass", "chords", "melody", "voice", "effect"};
const char* const kDances[] = {"bounce", "pump", "drum", "headbang", "shuffle", "rock",
                               "sway",   "wave", "jump", "twist",    "float"};

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file.string() + ": at " + where + ": " + what);
}

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

Fragment ReadFragment(const json& j) {
    if (j.is_string()) return {j.get<std::string>(), ""};
    return {j.at("front").get<std::string>(), j.value("back", "")};
}

bool IsColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

template <size_t N>
bool OneOf(const std::string& value, const char* const (&allowed)[N]) {
    for (const char* a : allowed)
        if (value == a) return true;
    return false;
}

// Applies the members of `j` over `look`; `where` is the JSON path of `j` for messages.
void ApplyTraits(const json& j, SingerLook& look, const std::filesystem::path& file,
                 const std::string& where) {
    if (!j.is_object()) Fail(file, where, "expected an object");
    auto text = [&](const char* key, std::string& field) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) Fail(file, where + "/" + key, "expected a text");
        field = j[key].get<std::string>();
    };
    text("id", look.id);
    text("role", look.role);
    text("species", look.species);
    text("body", look.body);
    text("arms", look.arms);
    text("legs", look.legs);
    text("hairStyle", look.hairStyle);
    text("face", look.face);
    text("mouth", look.mouth);
    text("hat", look.hat);
    text("prop", look.prop);
    text("propL", look.propL);
    text("back", look.back);
    text("tail", look.tail);
    text("dance", look.dance);
    text("n", look.number);
    for (const char* key : kColorKeys) {
        if (!j.contains(key)) continue;
        std::string value;
        text(key, value);
        if (!IsColor(value))
            Fail(file, where + "/" + key, "expected a colour \"#RRGGBB\", got \"" + value + "\"");
        look.colors[key] = value;
    }
}

void CheckLook(const SingerLook& look, const PartLibrary& parts, const std::filesystem::path& file,
               const std::string& where) {
    struct Named {
        const char* key;   // the look's JSON key
        const char* kind;  // the part library's kind
        const std::string* name;
    };
    const Named named[] = {{"species", "head", &look.species},
                           {"body", "body", &look.body},
                           {"arms", "arm", &look.arms},
                           {"legs", "leg", &look.legs},
                           {"hairStyle", "hair", &look.hairStyle},
                           {"face", "face", &look.face},
                           {"mouth", "mouth", &look.mouth},
                           {"hat", "hat", &look.hat},
                           {"prop", "prop", &look.prop},
                           {"propL", "prop", &look.propL},
                           {"back", "back", &look.back},
                           {"tail", "tail", &look.tail}};
    for (const Named& n : named)
        if (!parts.Has(n.kind, *n.name))
            Fail(file, where + "/" + n.key,
                 "no " + std::string(n.kind) + " named \"" + *n.name + "\" in the part library");
    for (const char* key : kColorKeys)
        if (!look.colors.count(key))
            Fail(file, where, std::string("no colour \"") + key + "\" (nor in \"base\")");
    if (!parts.mouthY.count(look.species))
        Fail(file, where, "species \"" + look.species + "\" has no mouth height");
}

}  // namespace

const Fragment& PartLibrary::Get(const std::string& kind, const std::string& name) const {
    auto k = kinds.find(kind);
    if (k == kinds.end()) throw std::runtime_error("the part library has no kind \"" + kind + "\"");
    auto f = k->second.find(name);
    if (f == k->second.end())
        throw std::runtime_error("the part library has no " + kind + " \"" + name + "\"");
    return f->second;
}

bool PartLibrary::Has(const std::string& kind, const std::string& name) const {
    auto k = kinds.find(kind);
    return k != kinds.end() && k->second.count(name) > 0;
}

std::vector<std::string> SingerLook::VisibleTraits() const {
    return {colors.at("p"), colors.at("skin"), body, hairStyle, face, hat, prop, propL};
}

const SingerLook* ThemeLook::Find(const std::string& id) const {
    for (const SingerLook& s : singers)
        if (s.id == id) return &s;
    return nullptr;
}

std::string RoleOfBeat(const std::string& id) {
    const std::string suffix = id.substr(id.rfind('_') + 1);
    if (suffix == "bass") return "bass";
    if (suffix == "chords" || suffix == "keys") return "chords";
    if (suffix == "arp" || suffix == "lead") return "melody";
    if (suffix == "choir" || suffix == "voice") return "voice";
    if (suffix == "fx") return "effect";
    return "percussion";
}

PartLibrary LoadPartLibrary(const std::filesystem::path& file) {
    const json j = ReadJson(file);
    PartLibrary parts;
    try {
        for (const char* kind : {"head", "hair", "face", "body", "arm", "leg", "hat", "prop", "back", "tail"})
            for (const auto& [name, value] : j.at(kind).items())
                parts.kinds[kind][name] = ReadFragment(value);
        for (const auto& [name, value] : j.at("mouth").items()) {
            parts.kinds["mouth"][name] = {value.at("closed").get<std::string>(), ""};
            parts.kinds["mouthOpen"][name] = {value.at("open").get<std::string>(), ""};
        }
        for (const auto& [name, value] : j.at("species").items())
            parts.mouthY[name] = value.at("mouthY").get<int>();
        for (const auto& [name, value] : j.at("roles").items())
            parts.roleColors[name] = value.get<std::string>();
        parts.badge = j.at("badge").get<std::string>();
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    for (const char* role : kValidRoles)
        if (!parts.roleColors.count(role))
            Fail(file, "/roles", std::string("no colour for the role ") + role);
    return parts;
}

ThemeLook LoadThemeLook(const std::filesystem::path& file, const PartLibrary& parts) {
    const json j = ReadJson(file);
    ThemeLook theme;
    theme.file = file;
    if (!j.contains("mode") || !j["mode"].is_string())
        Fail(file, "/mode", "expected the theme's BeatMode name");
    theme.mode = j["mode"].get<std::string>();
    if (!j.contains("base")) Fail(file, "/base", "missing");
    SingerLook base;
    ApplyTraits(j["base"], base, file, "/base");
    theme.backdrop = j.value("backdrop", "");
    theme.showcase = j.value("showcase", std::vector<std::string>{});

    if (!j.contains("singers") || !j["singers"].is_array()) Fail(file, "/singers", "expected an array");
    const json& list = j["singers"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "/singers/" + std::to_string(i);
        SingerLook look = base;
        ApplyTraits(list[i], look, file, where);
        if (look.id.empty()) Fail(file, where, "missing \"id\"");
        if (theme.Find(look.id)) Fail(file, where + "/id", "\"" + look.id + "\" is listed twice");
        if (look.role.empty()) look.role = RoleOfBeat(look.id);
        if (!OneOf(look.role, kValidRoles)) Fail(file, where + "/role", "unknown role \"" + look.role + "\"");
        if (!OneOf(look.dance, kDances)) Fail(file, where + "/dance", "unknown dance \"" + look.dance + "\"");
        CheckLook(look, parts, file, where);
        theme.singers.push_back(std::move(look));
    }

    theme.standIn = base;
    theme.standIn.id = theme.mode + "_standIn";
    theme.standIn.role = "percussion";
    theme.standIn.colors["skin"] = base.colors.count("skin") ? base.colors["skin"] : "#cccccc";
    if (j.contains("standIn")) ApplyTraits(j["standIn"], theme.standIn, file, "/standIn");
    theme.standIn.prop = theme.standIn.propL = theme.standIn.back = "none";
    CheckLook(theme.standIn, parts, file, "/standIn");

    for (size_t i = 0; i < theme.showcase.size(); ++i)
        if (!theme.Find(theme.showcase[i]))
            Fail(file, "/showcase/" + std::to_string(i),
                 "\"" + theme.showcase[i] + "\" is not a singer of this theme");
    return theme;
}

}  // namespace assetgen
