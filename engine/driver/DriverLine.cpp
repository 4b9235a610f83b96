/*
 * Parses a command line and reads checked values out of it. The readers build on each other:
 * Require finds the key, RequireString and RequireNumber check its kind, and RequireSeconds and
 * RequireCount add a range. Each failure throws a text that names the key, and conversion comes
 * after the checks.
 */
#include "engine/driver/DriverLine.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/ContentJson.h"

namespace engine::driver_line {

using nlohmann::json;

namespace {

std::runtime_error Error(const std::string& what) {
    return std::runtime_error(what);
}

std::string Quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

}  // namespace

std::optional<json> Parse(const std::string& line, std::string& error) {
    JsonParse parsed = ParseJsonLocated(line);
    if (parsed.ok) return std::move(parsed.document);
    error = "not JSON at column " + std::to_string(parsed.place.column) + ": " + parsed.reason;
    return std::nullopt;
}

std::string Dump(const json& answer) {
    // Indent -1 keeps the answer on a single line, which the line protocol needs. The replace
    // handler swaps invalid UTF-8 for a replacement character; the default one would throw.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

const json& Require(const json& c, const char* key) {
    // The test must come first, as operator[] on a const object may not be used with an absent
    // key. The reference returned points into c and lives no longer than it.
    if (!c.contains(key)) throw Error("missing " + Quoted(key));
    return c[key];
}

std::string RequireString(const json& c, const char* key) {
    const json& v = Require(c, key);
    if (!v.is_string()) throw Error(Quoted(key) + " must be a text");
    return v.get<std::string>();
}

double RequireNumber(const json& c, const char* key) {
    const json& v = Require(c, key);
    if (!v.is_number()) throw Error(Quoted(key) + " must be a number");
    return v.get<double>();
}

double RequireSeconds(const json& c, const char* key) {
    const double s = RequireNumber(c, key);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(s >= 0 && s <= kMaxAdvanceSeconds))
        throw Error(Quoted(key) + " must lie from 0 to " +
                    std::to_string(static_cast<int>(kMaxAdvanceSeconds)));
    return s;
}

int RequireCount(const json& c, const char* key, int low, int high) {
    const double n = RequireNumber(c, key);
    // The range is tested before the cast, which would be undefined for a value outside int. 3.0
    // passes as 3, while 2.5 differs from its truncation and is refused.
    if (!(n >= low && n <= high) || std::trunc(n) != n)
        throw Error(Quoted(key) + " must be a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    return static_cast<int>(n);
}

float Coordinate(const json& v, const std::string& what) {
    if (!v.is_number()) throw Error("\"" + what + "\" must be a number");
    const double d = v.get<double>();
    if (!(std::fabs(d) <= kMaxCoordinate))
        throw Error("\"" + what + "\" must lie within +-" + std::to_string(static_cast<int>(kMaxCoordinate)));
    return static_cast<float>(d);
}

Point Pair(const json& v, const char* what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Error(Quoted(what) + " must be [x, y]");
    return {Coordinate(v[0], what), Coordinate(v[1], what)};
}

}  // namespace engine::driver_line
