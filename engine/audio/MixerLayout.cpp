/*
 * Turns a JSON document into a checked tree of groups plus the parameters that drive them,
 * throwing at the first broken rule. The built-in text and a file on disk both end in FromJson, so
 * the packaged layout passes the same checks as an authored one. Groups are read before
 * parameters, because a parameter stores the index of a group already in the list. The by-name
 * lookups serve the build itself, to resolve parents and catch duplicates, as well as the finished
 * layout.
 */
#include "engine/audio/MixerLayout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& why) {
    throw std::runtime_error("AUDIO: mixer layout '" + source + "': " + why);
}

}  // namespace

MixerLayout MixerLayout::Default() {
    return FromJson(nlohmann::json::parse(R"({
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"},
                   {"name": "SFX", "parent": "Master"}, {"name": "Beats", "parent": "SFX"}],
        "exposedParameters": [{"name": "MasterVolume", "group": "Master"},
                              {"name": "MusicVolume", "group": "Music"},
                              {"name": "SoundVolume", "group": "SFX"}]})"),
                    "built-in");
}

MixerLayout MixerLayout::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, "cannot open the file");
    // With exceptions turned off, a syntax error comes back as a discarded value, so it can be
    // reported through Fail with the path in the message.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) Fail(path, "not valid JSON");
    return FromJson(doc, path);
}

MixerLayout MixerLayout::FromJson(const nlohmann::json& doc, const std::string& source) {
    MixerLayout layout;
    if (!doc.is_object() || !doc.contains("groups") || !doc["groups"].is_array() || doc["groups"].empty())
        Fail(source, "needs a non-empty \"groups\" array");
    for (const auto& g : doc["groups"]) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
            Fail(source, "every group needs a \"name\"");
        MixerGroupDesc desc;
        desc.name = g["name"].get<std::string>();
        if (layout.FindGroup(desc.name) >= 0) Fail(source, "group '" + desc.name + "' is declared twice");
        // value() throws the JSON library's own exception when the key holds another type, so the
        // type is tested first to keep the error a runtime_error that names the source.
        if (g.contains("volumeDb") && !g["volumeDb"].is_number())
            Fail(source, "group '" + desc.name + "' has a \"volumeDb\" that is not a number");
        desc.volumeDb = g.value("volumeDb", 0.0f);
        const bool isMaster = layout.groups_.empty();
        if (g.contains("parent")) {
            if (isMaster) Fail(source, "the first group is the master bus and has no parent");
            const std::string parent = g["parent"].is_string() ? g["parent"].get<std::string>() : "";
            // The group being read is not in the list yet, so it cannot be its own parent and a
            // parent's index is lower than its child's. That rules out cycles. In the built-in
            // layout Beats, at index 3, gets parent 2 (SFX).
            desc.parent = layout.FindGroup(parent);
            if (desc.parent < 0)
                Fail(source, "group '" + desc.name + "' names parent '" + parent +
                                 "', which is not declared before it");
        } else if (!isMaster) {
            Fail(source, "group '" + desc.name + "' needs a \"parent\"");
        }
        layout.groups_.push_back(std::move(desc));
    }
    if (static_cast<int>(layout.groups_.size()) > kMaxGroups)
        Fail(source, "more than " + std::to_string(kMaxGroups) + " groups");

    if (doc.contains("exposedParameters") && !doc["exposedParameters"].is_array())
        Fail(source, "\"exposedParameters\" must be an array");
    // A missing key yields an empty array: a layout without exposed parameters is valid.
    for (const auto& p : doc.value("exposedParameters", nlohmann::json::array())) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("group") ||
            !p["group"].is_string())
            Fail(source, "every exposed parameter needs a \"name\" and a \"group\"");
        ExposedParameter param{p["name"].get<std::string>(), layout.FindGroup(p["group"].get<std::string>())};
        if (param.group < 0)
            Fail(source, "parameter '" + param.name + "' drives unknown group '" +
                             p["group"].get<std::string>() + "'");
        if (layout.FindParameter(param.name))
            Fail(source, "parameter '" + param.name + "' is declared twice");
        layout.parameters_.push_back(std::move(param));
    }
    return layout;
}

int MixerLayout::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into this layout's own vector, so it must not be kept longer than the layout.
const ExposedParameter* MixerLayout::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
