// DriverLine: reading one driver line and the numbers of its command, with no part of the engine
// behind it. Every line yields either a command object or an error text; every number is checked
// before it is converted, so no input reaches an undefined cast or an unbounded amount of work.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::driver_line {

// Bounds on the work one command may ask for: a day of virtual time, ten million frames, and
// touch points far beyond any screen.
constexpr double kMaxAdvanceSeconds = 24 * 60 * 60;
constexpr int kMaxFrames = 10'000'000;
constexpr double kMaxCoordinate = 1'000'000;

// The parsed line, or nullopt with a readable reason in `error`.
std::optional<nlohmann::json> Parse(const std::string& line, std::string& error);
// Answers are dumped leniently: a text echoed from the command may hold bytes that are not UTF-8.
std::string Dump(const nlohmann::json& answer);

// Each throws std::runtime_error naming the key when the value is absent or out of its range.
const nlohmann::json& Require(const nlohmann::json& command, const char* key);
std::string RequireString(const nlohmann::json& command, const char* key);
double RequireNumber(const nlohmann::json& command, const char* key);
double RequireSeconds(const nlohmann::json& command, const char* key);
// A whole number in [low, high]: 2.9 and 1e300 are refused, not truncated.
int RequireCount(const nlohmann::json& command, const char* key, int low, int high);
// A screen or world coordinate within +-kMaxCoordinate.
float Coordinate(const nlohmann::json& value, const std::string& what);
// [x, y] of two coordinates.
struct Point {
    float x = 0, y = 0;
};
Point Pair(const nlohmann::json& value, const char* what);

}  // namespace engine::driver_line
