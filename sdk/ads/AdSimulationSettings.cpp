/*
 * Turns a JSON object of simulation settings into typed values and back. Apply reads each key
 * through small helpers that either return a checked value or throw std::invalid_argument naming
 * the key, and it builds the result in a copy, so a bad key leaves the live settings as they were.
 * Keys that are absent keep their present value, and keys it doesn't know are ignored. ToJson
 * writes the same key names and value forms that Apply accepts, so its output can be applied
 * again.
 */
#include "sdk/ads/AdSimulationSettings.h"

#include <cmath>
#include <stdexcept>

namespace sdk {
namespace {

using nlohmann::json;

// The key is quoted in the message, so a negative "loadSeconds" reads: "loadSeconds" must be a
// number of seconds, 0 or more.
[[noreturn]] void Bad(const std::string& key, const std::string& what) {
    throw std::invalid_argument("\"" + key + "\" must be " + what);
}

bool ReadBool(const json& set, const char* key, bool current) {
    // The contains check has to come first: indexing a const json object with a missing key is
    // undefined behaviour, not a null value.
    if (!set.contains(key)) return current;
    if (!set[key].is_boolean()) Bad(key, "true or false");
    return set[key].get<bool>();
}

double ReadSeconds(const json& set, const char* key, double current) {
    if (!set.contains(key)) return current;
    const json& v = set[key];
    // The type test comes first because get<double>() on a string or object would throw the JSON
    // library's own exception, which is not the std::invalid_argument that callers handle. Zero is
    // accepted.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
        Bad(key, "a number of seconds, 0 or more");
    return v.get<double>();
}

AdErrorCode ReadCode(const json& v, const char* key) {
    // A value that isn't a string takes the same path as an unknown name, and the message lists
    // the names that are accepted.
    auto code = v.is_string() ? AdErrorCodeFromString(v.get<std::string>()) : std::nullopt;
    if (!code) Bad(key, std::string("an error code name: ") + AdErrorCodeNames());
    return *code;
}

// Merges into the table it is given: formats not named keep their dollars. It may throw after
// writing some entries, so `into` must be a copy the caller can discard, as in Apply.
void ReadRevenue(const json& set, std::map<AdFormat, double>& into) {
    if (!set.contains("revenueUsd")) return;
    const json& table = set["revenueUsd"];
    if (!table.is_object()) Bad("revenueUsd", "an object from format name to dollars");
    for (const auto& [name, value] : table.items()) {
        auto format = AdFormatFromString(name);
        if (!format)
            Bad("revenueUsd." + name, "keyed by a format name (Banner, Interstitial, RewardVideo, ...)");
        if (!value.is_number() || value.get<double>() < 0 || !std::isfinite(value.get<double>()))
            Bad("revenueUsd." + name, "a number of dollars, 0 or more");
        into[*format] = value.get<double>();
    }
}

}  // namespace

std::map<AdFormat, double> AdSimulationSettings::DefaultRevenue() {
    return {{AdFormat::Banner, 0.0004},   {AdFormat::Interstitial, 0.012},  {AdFormat::RewardVideo, 0.02},
            {AdFormat::OpenAd, 0.008},    {AdFormat::CollapBanner, 0.0008}, {AdFormat::NativeAds, 0.0015},
            {AdFormat::MRecBanner, 0.001}};
}

double AdSimulationSettings::RevenueOf(AdFormat format) const {
    auto it = revenueUsd.find(format);
    // A format missing from the table earns nothing; the lookup adds no entry.
    return it == revenueUsd.end() ? 0.0 : it->second;
}

void AdSimulationSettings::Apply(const json& set) {
    if (!set.is_object()) throw std::invalid_argument("the settings must be a JSON object");
    AdSimulationSettings next = *this;
    next.fill = ReadBool(set, "fill", fill);
    next.collapsible = ReadBool(set, "collapsible", collapsible);
    if (set.contains("error")) next.error = ReadCode(set["error"], "error");
    if (set.contains("displayError")) {
        const json& v = set["displayError"];
        // Null and "" both mean that shows succeed. The code stored earlier is then left alone,
        // and displayFails alone says whether it counts.
        next.displayFails = !(v.is_null() || (v.is_string() && v.get<std::string>().empty()));
        if (next.displayFails) next.displayError = ReadCode(v, "displayError");
    }
    if (set.contains("reward")) {
        const json& v = set["reward"];
        // Anything but a string becomes "", which fails the next test, so a wrong type and a wrong
        // word give the same message.
        std::string text = v.is_string() ? v.get<std::string>() : std::string();
        if (text != "grant" && text != "close") Bad("reward", "\"grant\" or \"close\"");
        next.reward = text == "grant" ? RewardOutcome::Grant : RewardOutcome::Close;
    }
    next.loadSeconds = ReadSeconds(set, "loadSeconds", loadSeconds);
    next.initSeconds = ReadSeconds(set, "initSeconds", initSeconds);
    next.autoCloseSeconds = ReadSeconds(set, "autoCloseSeconds", autoCloseSeconds);
    next.countdownSeconds = ReadSeconds(set, "countdownSeconds", countdownSeconds);
    next.rewardSeconds = ReadSeconds(set, "rewardSeconds", rewardSeconds);
    next.bannerRefreshSeconds = ReadSeconds(set, "bannerRefreshSeconds", bannerRefreshSeconds);
    ReadRevenue(set, next.revenueUsd);
    *this = std::move(next);
}

json AdSimulationSettings::ToJson() const {
    json revenue = json::object();
    for (const auto& [format, dollars] : revenueUsd) revenue[ToString(format)] = dollars;
    return {{"fill", fill},
            {"error", ToString(error)},
            {"displayError", displayFails ? ToString(displayError) : ""},
            {"reward", reward == RewardOutcome::Grant ? "grant" : "close"},
            {"loadSeconds", loadSeconds},
            {"initSeconds", initSeconds},
            {"autoCloseSeconds", autoCloseSeconds},
            {"countdownSeconds", countdownSeconds},
            {"rewardSeconds", rewardSeconds},
            {"bannerRefreshSeconds", bannerRefreshSeconds},
            {"collapsible", collapsible},
            {"revenueUsd", revenue}};
}

}  // namespace sdk
