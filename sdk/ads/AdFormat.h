// AdFormat: the ad formats the simulated networks serve, named as the automation snapshot names them
// ("Banner", "Interstitial", "RewardVideo", "OpenAd", "CollapBanner", "NativeAds", "MRecBanner").
#pragma once

#include <optional>
#include <string_view>

namespace sdk {

enum class AdFormat { Banner, Interstitial, RewardVideo, OpenAd, CollapBanner, NativeAds, MRecBanner };

const char* ToString(AdFormat format);
std::optional<AdFormat> AdFormatFromString(std::string_view name);
// Whether the format takes the whole screen (and the application to the background) while shown.
bool IsFullScreen(AdFormat format);

}  // namespace sdk
