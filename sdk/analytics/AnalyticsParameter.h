// AnalyticsParameter: one named parameter of an analytics event: a text, an integer or a double.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace sdk {

struct AnalyticsParameter {
    using Value = std::variant<std::string, int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter(std::string name, std::string text) : name(std::move(name)), value(std::move(text)) {}
    AnalyticsParameter(std::string name, const char* text)
        : name(std::move(name)), value(std::string(text)) {}
    AnalyticsParameter(std::string name, int64_t number) : name(std::move(name)), value(number) {}
    AnalyticsParameter(std::string name, double number) : name(std::move(name)), value(number) {}

    // {"name": "...", "value": "..." or a number}
    nlohmann::json ToJson() const;
};

}  // namespace sdk
