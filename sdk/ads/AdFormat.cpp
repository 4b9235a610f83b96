/*
 * Maps ad formats to their names and back through one table, and tells which formats are
 * full-screen.
 */
#include "sdk/ads/AdFormat.h"

#include <array>
#include <utility>

namespace sdk {
namespace {

constexpr std::array<std::pair<AdFormat, const char*>, 7> kNames{{
    {AdFormat::Banner, "Banner"},
    {AdFormat::Interstitial, "Interstitial"},
    {AdFormat::RewardVideo, "RewardVideo"},
    {AdFormat::OpenAd, "OpenAd"},
    {AdFormat::CollapBanner, "CollapBanner"},
    {AdFormat::NativeAds, "NativeAds"},
    {AdFormat::MRecBanner, "MRecBanner"},
}};

}  // namespace

const char* ToString(AdFormat format) {
    for (const auto& [f, name] : kNames)
        if (f == format) return name;
    // Reached just for a value with no row in kNames, so a format added without one would be
    // reported as a banner.
    return "Banner";
}

std::optional<AdFormat> AdFormatFromString(std::string_view name) {
    // The match is exact: "banner" gives nullopt, not Banner.
    for (const auto& [f, n] : kNames)
        if (name == n) return f;
    return std::nullopt;
}

bool IsFullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::RewardVideo || format == AdFormat::OpenAd;
}

}  // namespace sdk
