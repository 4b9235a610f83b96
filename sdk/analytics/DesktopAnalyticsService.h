// DesktopAnalyticsService: AnalyticsService on this machine: each event becomes a JSON line of the
// analytics outbox and an entry of the run's history (the snapshot's "analytics").
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsService.h"

namespace sdk {

class JsonLinesOutbox;

class DesktopAnalyticsService final : public AnalyticsService {
  public:
    using Clock = std::function<double()>;

    DesktopAnalyticsService(JsonLinesOutbox& outbox, Clock clock)
        : outbox_(outbox), clock_(std::move(clock)) {}

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    // [{"time", "name", "params"}] since start.
    const nlohmann::json& history() const { return history_; }

  private:
    JsonLinesOutbox& outbox_;
    Clock clock_;
    nlohmann::json history_ = nlohmann::json::array();
};

}  // namespace sdk
