// AdImpression: what the MAX-style SDK tells about one ad with each of its events, and the impression
// record of a revenue-paid event: which network served it, the unit, the placement, the format and
// what the impression earned in US dollars.
#pragma once

#include <string>

#include "sdk/ads/AdFormat.h"

namespace sdk {

struct AdImpression {
    std::string networkName;  // the network that served the ad ("AppLovin" in the simulation)
    std::string adUnitId;
    std::string placement;  // the placement given to Show..., empty when none
    AdFormat format = AdFormat::Banner;
    std::string formatLabel;  // the SDK's format text: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    double revenue = 0;       // US dollars for this impression; 0 before the ad is shown
    std::string revenuePrecision = "exact";
};

}  // namespace sdk
