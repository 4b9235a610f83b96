#include "sdk/analytics/DesktopAttributionService.h"

#include "sdk/analytics/JsonLinesOutbox.h"
#include "sdk/analytics/WallClock.h"

namespace sdk {

void DesktopAttributionService::TrackAdRevenue(const AdRevenueRecord& record) {
    const double time = clock_ ? clock_() : 0.0;
    nlohmann::json entry = record.ToJson();
    entry["time"] = time;
    history_.push_back(entry);
    entry["ts"] = UnixMilliseconds();
    outbox_.Append(entry);
}

}  // namespace sdk
