/*
 * Turns JSON text into a flat set of values and back, and checks such a set against the defaults.
 * Parse either returns every value or none: the first fault ends it with a reason and no values.
 */
#include "sdk/remoteconfig/RemoteDocument.h"

#include <set>

namespace sdk {
namespace {

RemoteDocument Refused(std::string problem) {
    return RemoteDocument{std::nullopt, std::move(problem)};
}

// Dumping as JSON adds the quotes and escapes control characters, so an odd key cannot break up a
// log line.
std::string Quoted(const std::string& key) {
    return nlohmann::json(key).dump();
}

}  // namespace

RemoteDocument RemoteDocument::Parse(std::string_view text) {
    // The parser keeps the last of repeated keys silently; a repeated key is refused instead.
    std::set<std::string> seen;
    std::string repeated;
    auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        // Depth 1 is the outermost object; keys of nested objects are ignored here, as their
        // parent value is refused below. In {"a":1,"a":2} the second insert fails and "a" is
        // recorded. Returning true keeps each element in the result.
        if (event == nlohmann::json::parse_event_t::key && depth == 1 && repeated.empty()) {
            std::string key = parsed.get<std::string>();
            if (!seen.insert(key).second) repeated = key;
        }
        return true;
    };
    // Without exceptions a syntax error comes back as a discarded value, which has to be tested
    // before anything else is asked of it.
    nlohmann::json document = nlohmann::json::parse(text, watch, /*allow_exceptions=*/false);
    if (document.is_discarded()) return Refused("malformed JSON");
    if (!document.is_object()) return Refused("the document is not a JSON object");
    if (!repeated.empty()) return Refused("key " + Quoted(repeated) + " appears more than once");
    RemoteValues values;
    for (const auto& [key, json] : document.items()) {
        std::optional<RemoteValue> value = RemoteValueFromJson(json);
        // The conversion gives nullopt both for unfit numbers and for other types; this tells them
        // apart for the message.
        if (!value && json.is_number())
            return Refused("value of " + Quoted(key) + " is a number out of range");
        if (!value) {
            return Refused("value of " + Quoted(key) + " is " + std::string(json.type_name()) +
                           ", not a text, a number or a boolean");
        }
        values.emplace(key, std::move(*value));
    }
    return RemoteDocument{std::move(values), {}};
}

std::string RemoteDocument::Serialize(const RemoteValues& values) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) document[key] = RemoteValueToJson(value);
    return document.dump(2) + "\n";
}

std::string RemoteDocument::CheckKinds(const RemoteValues& values, const RemoteValues& defaults) {
    for (const auto& [key, value] : values) {
        auto def = defaults.find(key);
        // Keys without a default pass unchecked. Text "abc" against a default of 3 is reported as
        // not a number.
        if (def != defaults.end() && !ReadsAsKindOf(value, def->second)) {
            return "value of " + Quoted(key) + " is not a " + KindName(def->second) + " (" +
                   Quoted(RemoteText(value)) + ")";
        }
    }
    return {};
}

}  // namespace sdk
