/*
 * Converts a value between its four stored kinds (boolean, 64-bit integer, double, text) and to
 * and from JSON. The typed reads are lenient about the stored kind but not about content: what
 * does not convert exactly as each read requires gives nullopt. ReadsAsKindOf uses the same reads
 * to decide whether a value suits a default, so the check and later reads agree on booleans and
 * doubles.
 */
#include "sdk/remoteconfig/RemoteValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace sdk {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12px", " 12" and "+12" are refused, as is a number too
    // large for T.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string DoubleText(double value) {
    std::array<char, 64> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1" and 2.0 gives "2".
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), ptr) : std::string();
}

// Doubles at or above 2^63 do not fit; -2^63 does.
bool FitsLong(double value) {
    // This is 2^63, which a double holds exactly. The largest int64_t would round up to it, hence
    // the strict upper comparison.
    constexpr double kLimit = 9223372036854775808.0;
    return std::isfinite(value) && std::trunc(value) == value && value >= -kLimit && value < kLimit;
}

// Built in place: moving a finished variant into the optional trips a false uninitialised warning.
template <class T>
std::optional<RemoteValue> Some(T value) {
    return std::optional<RemoteValue>(std::in_place, std::in_place_type<T>, std::move(value));
}

}  // namespace

std::string RemoteText(const RemoteValue& value) {
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&value)) return DoubleText(*d);
    return std::get<std::string>(value);
}

// A double converts only when whole: 3.0 gives 3, 3.5 gives nothing. Text must be an integer, so
// "42" reads but "42.0" does not, and a boolean has no integer reading.
std::optional<int64_t> RemoteLong(const RemoteValue& value) {
    if (auto i = std::get_if<int64_t>(&value)) return *i;
    if (auto d = std::get_if<double>(&value)) {
        if (FitsLong(*d)) return static_cast<int64_t>(*d);
        return std::nullopt;
    }
    if (auto s = std::get_if<std::string>(&value)) return ParseWhole<int64_t>(*s);
    return std::nullopt;
}

std::optional<double> RemoteDouble(const RemoteValue& value) {
    if (auto i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&value)) return *d;
    if (auto s = std::get_if<std::string>(&value)) {
        auto parsed = ParseWhole<double>(*s);
        // from_chars accepts "inf" and "nan" as doubles; they are turned away here.
        if (parsed && std::isfinite(*parsed)) return parsed;
    }
    return std::nullopt;
}

std::optional<bool> RemoteBool(const RemoteValue& value) {
    if (auto b = std::get_if<bool>(&value)) return *b;
    static const std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    static const std::array<std::string_view, 7> kFalse = {"0", "false", "f", "no", "n", "off", ""};
    // Numbers are judged by their text, so 1 and 1.0 both become "1" and read as true, while 2
    // matches neither list. Case does not matter: "Yes" is true.
    std::string text = Lower(RemoteText(value));
    if (std::find(kTrue.begin(), kTrue.end(), text) != kTrue.end()) return true;
    if (std::find(kFalse.begin(), kFalse.end(), text) != kFalse.end()) return false;
    return std::nullopt;
}

std::optional<RemoteValue> RemoteValueFromJson(const nlohmann::json& json) {
    using Type = nlohmann::json::value_t;
    switch (json.type()) {
        case Type::string:
            return Some(json.get<std::string>());
        case Type::boolean:
            return Some(json.get<bool>());
        case Type::number_integer:
            return Some(json.get<int64_t>());
        case Type::number_unsigned: {
            auto u = json.get<uint64_t>();
            // The parser stores non-negative integers as unsigned. 9223372036854775807 still fits;
            // one more is refused, since it has no int64_t equivalent.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return Some(static_cast<int64_t>(u));
        }
        case Type::number_float: {
            double d = json.get<double>();
            if (!std::isfinite(d)) return std::nullopt;
            return Some(d);
        }
        // Null, arrays and objects end here.
        default:
            return std::nullopt;
    }
}

nlohmann::json RemoteValueToJson(const RemoteValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

bool ReadsAsKindOf(const RemoteValue& value, const RemoteValue& like) {
    if (std::holds_alternative<bool>(like)) return RemoteBool(value).has_value();
    if (std::holds_alternative<std::string>(like)) return true;
    // Integer and double defaults count as one kind, so 2.5 or the text "7" fits a default of 3,
    // but a boolean does not.
    return RemoteDouble(value).has_value();
}

const char* KindName(const RemoteValue& value) {
    if (std::holds_alternative<bool>(value)) return "boolean";
    if (std::holds_alternative<std::string>(value)) return "text";
    return "number";
}

}  // namespace sdk
