// RemoteValue: one remote configuration value (a boolean, a whole number, a real number or a text)
// and its readings in each kind.
//
// Readings follow the usual remote-configuration rules: every value has a text reading; a number
// reads as a whole number only when it is one; a text reads as a number only when all of it is one;
// booleans read from true/false, 1/0, yes/no, y/n, on/off, t/f (any letter case; the empty text is
// false). A reading that does not apply gives nullopt.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

namespace sdk {

using RemoteValue = std::variant<bool, int64_t, double, std::string>;
using RemoteValues = std::map<std::string, RemoteValue>;

std::string RemoteText(const RemoteValue& value);
std::optional<int64_t> RemoteLong(const RemoteValue& value);
std::optional<double> RemoteDouble(const RemoteValue& value);
std::optional<bool> RemoteBool(const RemoteValue& value);

// Texts, booleans and finite numbers that fit 64 bits; nullopt for anything else (null, objects,
// arrays, unsigned numbers above the signed range).
std::optional<RemoteValue> RemoteValueFromJson(const nlohmann::json& json);
nlohmann::json RemoteValueToJson(const RemoteValue& value);

// Whether `value` can be read in the kind `like` is: a boolean as a boolean, a number as a number;
// anything reads as a text.
bool ReadsAsKindOf(const RemoteValue& value, const RemoteValue& like);
const char* KindName(const RemoteValue& value);

}  // namespace sdk
