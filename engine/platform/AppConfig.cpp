/*
 * Loads the game's JSON settings and serves typed values by path. Load reads the packaged file,
 * lays an optional override file over it, and keeps the override separately so that FileOf can
 * tell which file a value came from. A file that cannot be read or parsed throws ConfigError,
 * while a single value of the wrong kind only logs a warning and yields the caller's default. The
 * typed getters all go through Find.
 */
#include "engine/platform/AppConfig.h"

#include <fstream>
#include <sstream>

#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/resources/PackageRoots.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError(file.string() + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "a.b.c" -> "/a/b/c"; a path already starting with '/' is a JSON pointer as it stands.
std::optional<json::json_pointer> PointerFor(std::string_view path) {
    std::string pointer;
    if (path.empty() || path.front() == '/') {
        pointer = path;
    } else {
        pointer.reserve(path.size() + 1);
        pointer += '/';
        for (char c : path) {
            // '~' and '/' have a meaning in a JSON pointer and are escaped: "a/b.c" becomes
            // "/a~1b/c". A key that itself holds a dot can be reached only in the pointer form,
            // such as "/a.b".
            if (c == '~')
                pointer += "~0";
            else if (c == '/')
                pointer += "~1";
            else
                pointer += c == '.' ? '/' : c;
        }
    }
    // A path given as a pointer may be malformed, as "/a~2" is. It becomes nullopt, which the
    // lookups treat as an absent value.
    try {
        return json::json_pointer(pointer);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

void LogKindMismatch(std::string_view path, const json& value, const char* wanted) {
    log::Warning("CONFIG: " + std::string(path) + " is " + value.type_name() + ", expected " + wanted +
                 "; using the default");
}

}  // namespace

AppConfig::AppConfig(json document) : document_(std::move(document)) {}

fs::path AppConfig::PackagedPath() {
    if (auto file = Resources::Instance().Resolve("config/default", {".json"})) return *file;
    // The folders searched go into the message, so the user can see where the file was expected.
    std::string searched;
    for (const auto& root : Resources::Instance().roots())
        searched += (searched.empty() ? "" : ", ") + root.string();
    throw ConfigError("the game's packaged resources were not found (no config/default.json in " +
                      (searched.empty() ? std::string("any known folder") : searched) +
                      "); name their folder with --assets DIR or " + PackageRoots::kEnvironmentVariable);
}

json AppConfig::ReadObjectFile(const fs::path& file) {
    const std::string text = ReadWholeFile(file);
    JsonParse parsed = ParseJsonLocated(text);
    if (!parsed.ok)
        throw ConfigError(file.string() + ":" + std::to_string(parsed.place.line) + ":" +
                          std::to_string(parsed.place.column) + ": " + parsed.reason);
    json document = std::move(parsed.document);
    // Merging and lookup by key both need an object at the top, so a list or a bare value is
    // refused here.
    if (!document.is_object())
        throw ConfigError(file.string() + ":1:1: the top level must be an object, not " +
                          std::string(document.type_name()));
    return document;
}

AppConfig AppConfig::Load(const fs::path& packagedFile, const std::optional<fs::path>& overrideFile) {
    json document = ReadObjectFile(packagedFile);
    json over = json::object();
    if (overrideFile) {
        // An override that was asked for must be readable: a missing one throws and is not
        // skipped.
        over = ReadObjectFile(*overrideFile);
        MergeOver(document, over);
    }
    AppConfig config(std::move(document));
    config.packagedFile_ = packagedFile.string();
    if (overrideFile) config.overrideFile_ = overrideFile->string();
    config.override_ = std::move(over);
    return config;
}

std::string AppConfig::FileOf(std::string_view path) const {
    const auto pointer = PointerFor(path);
    if (!pointer || overrideFile_.empty()) return packagedFile_;
    // The override supplied the value itself, or replaced a whole list or value above it.
    for (json::json_pointer at = *pointer; !at.empty(); at = at.parent_pointer()) {
        if (!override_.contains(at)) continue;
        if (at == *pointer || !override_.at(at).is_object()) return overrideFile_;
        break;
    }
    return packagedFile_;
}

// Objects merge key by key, and anything else is replaced whole. {"a":{"x":1,"y":2},"l":[1,2]}
// under {"a":{"y":3},"l":[9]} gives {"a":{"x":1,"y":3},"l":[9]}. A null in the override replaces
// the value; it does not remove the key.
void AppConfig::MergeOver(json& base, const json& over) {
    if (!base.is_object() || !over.is_object()) {
        base = over;
        return;
    }
    for (const auto& [key, value] : over.items()) {
        auto it = base.find(key);
        if (it == base.end())
            base[key] = value;
        else
            MergeOver(*it, value);
    }
}

const json* AppConfig::Find(std::string_view path) const {
    const auto pointer = PointerFor(path);
    if (!pointer) return nullptr;
    // The result points into document_, so it must not outlive this object. Null means absent, and
    // the getters then use the default without a warning of their own.
    if (document_.contains(*pointer)) return &document_.at(*pointer);
    // A section of the wrong kind ("analytics": 5) holds none of its keys: say so, once per section.
    for (json::json_pointer at = pointer->parent_pointer(); !at.empty(); at = at.parent_pointer()) {
        if (!document_.contains(at)) continue;
        const json& section = document_.at(at);
        // insert reports true only the first time a section is added, which limits the warning to
        // one per section.
        if (!section.is_object() && !section.is_array() && warnedSections_.insert(at.to_string()).second)
            log::Warning("CONFIG: " + at.to_string() + " in " + FileOf(at.to_string()) + " is " +
                         section.type_name() + ", expected an object; using the defaults of its keys");
        // Only the nearest existing ancestor matters, since the levels above it must already be
        // containers.
        break;
    }
    return nullptr;
}

std::string AppConfig::GetString(std::string_view path, std::string_view defaultValue) const {
    const json* value = Find(path);
    if (value && value->is_string()) return value->get<std::string>();
    if (value) LogKindMismatch(path, *value, "a string");
    return std::string(defaultValue);
}

int64_t AppConfig::GetInt(std::string_view path, int64_t defaultValue) const {
    const json* value = Find(path);
    // A value written as 5.0 is not an integer to the parser, so it gives the default with a
    // warning. GetFloat takes both 5 and 5.0.
    if (value && value->is_number_integer()) return value->get<int64_t>();
    if (value) LogKindMismatch(path, *value, "an integer");
    return defaultValue;
}

double AppConfig::GetFloat(std::string_view path, double defaultValue) const {
    const json* value = Find(path);
    if (value && value->is_number()) return value->get<double>();
    if (value) LogKindMismatch(path, *value, "a number");
    return defaultValue;
}

bool AppConfig::GetBool(std::string_view path, bool defaultValue) const {
    const json* value = Find(path);
    if (value && value->is_boolean()) return value->get<bool>();
    if (value) LogKindMismatch(path, *value, "a boolean");
    return defaultValue;
}

}  // namespace engine
