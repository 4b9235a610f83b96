/*
 * Turns a named event and its parameters, kept in call order, into one JSON entry and hands it to
 * the recorder.
 */
#include "sdk/analytics/DesktopAnalyticsService.h"

namespace sdk {

void DesktopAnalyticsService::LogEvent(const std::string& name,
                                       const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : parameters) params.push_back(p.ToJson());
    recorder_.Record({{"name", name}, {"params", std::move(params)}});
}

}  // namespace sdk
