#include "sdk/analytics/DesktopAnalyticsService.h"

#include "sdk/analytics/JsonLinesOutbox.h"
#include "sdk/analytics/WallClock.h"

namespace sdk {

void DesktopAnalyticsService::LogEvent(const std::string& name,
                                       const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : parameters) params.push_back(p.ToJson());
    const double time = clock_ ? clock_() : 0.0;
    history_.push_back({{"time", time}, {"name", name}, {"params", params}});
    outbox_.Append(
        {{"ts", UnixMilliseconds()}, {"time", time}, {"name", name}, {"params", std::move(params)}});
}

}  // namespace sdk
