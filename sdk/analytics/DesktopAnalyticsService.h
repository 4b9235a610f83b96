// DesktopAnalyticsService: AnalyticsService on this machine: each event becomes a JSON line of the
// analytics outbox and an entry of the run's history (the snapshot's "analytics").
#pragma once

#include <nlohmann/json.hpp>

#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/OutboxRecorder.h"

namespace sdk {

class DesktopAnalyticsService final : public AnalyticsService {
  public:
    using Clock = OutboxRecorder::Clock;

    DesktopAnalyticsService(JsonLinesOutbox& outbox, Clock clock) : recorder_(outbox, std::move(clock)) {}

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    // [{"time", "name", "params"}] since start.
    const nlohmann::json& history() const { return recorder_.history(); }
    OutboxRecorder& recorder() { return recorder_; }
    const OutboxRecorder& recorder() const { return recorder_; }

  private:
    OutboxRecorder recorder_;
};

}  // namespace sdk
