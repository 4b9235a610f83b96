// MaxAdListener: the handlers of one ad format of the MAX-style SDK. Each carries the ad unit id, so
// a handler can ignore units that are not its own. Any handler may be left empty. They run on the
// main thread, from the SDK's queue drain, never inside the call that caused them.
#pragma once

#include <functional>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdImpression.h"
#include "sdk/ads/AdReward.h"

namespace sdk {

struct MaxAdListener {
    using InfoHandler = std::function<void(const std::string& adUnitId, const AdImpression& info)>;

    InfoHandler onLoaded;
    std::function<void(const std::string& adUnitId, const AdError& error)> onLoadFailed;
    std::function<void(const std::string& adUnitId, const AdError& error, const AdImpression& info)>
        onDisplayFailed;
    InfoHandler onDisplayed;
    InfoHandler onClicked;
    InfoHandler onHidden;  // the player closed a full-screen ad; the application is back in front
    // The impression record: `info.revenue` in US dollars.
    InfoHandler onRevenuePaid;
    // Rewarded videos only: the player earned the reward. Comes before onHidden.
    std::function<void(const std::string& adUnitId, const AdReward& reward, const AdImpression& info)>
        onRewardReceived;
};

}  // namespace sdk
