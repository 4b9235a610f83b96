// DesktopAttributionService: AttributionService on this machine: each ad revenue record becomes a
// JSON line of the attribution outbox and an entry of the run's history.
#pragma once

#include <nlohmann/json.hpp>

#include "sdk/analytics/AttributionService.h"
#include "sdk/analytics/OutboxRecorder.h"

namespace sdk {

class DesktopAttributionService final : public AttributionService {
  public:
    using Clock = OutboxRecorder::Clock;

    DesktopAttributionService(JsonLinesOutbox& outbox, Clock clock) : recorder_(outbox, std::move(clock)) {}

    void TrackAdRevenue(const AdRevenueRecord& record) override;
    const nlohmann::json& history() const { return recorder_.history(); }
    OutboxRecorder& recorder() { return recorder_; }
    const OutboxRecorder& recorder() const { return recorder_; }

  private:
    OutboxRecorder recorder_;
};

}  // namespace sdk
