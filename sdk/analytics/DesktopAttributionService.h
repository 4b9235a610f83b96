// DesktopAttributionService: AttributionService on this machine: each ad revenue record becomes a
// JSON line of the attribution outbox and an entry of the run's history.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "sdk/analytics/AttributionService.h"

namespace sdk {

class JsonLinesOutbox;

class DesktopAttributionService final : public AttributionService {
  public:
    using Clock = std::function<double()>;

    DesktopAttributionService(JsonLinesOutbox& outbox, Clock clock)
        : outbox_(outbox), clock_(std::move(clock)) {}

    void TrackAdRevenue(const AdRevenueRecord& record) override;
    const nlohmann::json& history() const { return history_; }

  private:
    JsonLinesOutbox& outbox_;
    Clock clock_;
    nlohmann::json history_ = nlohmann::json::array();
};

}  // namespace sdk
