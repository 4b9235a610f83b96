// OutboxRecorder: what the desktop analytics and attribution services share: each record gets the
// run's clock time, joins the run's history and goes, with a wall-clock stamp, to the outbox.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "sdk/analytics/JsonLinesOutbox.h"
#include "sdk/analytics/WallClock.h"

namespace sdk {

class OutboxRecorder {
  public:
    using Clock = std::function<double()>;

    OutboxRecorder(JsonLinesOutbox& outbox, Clock clock) : outbox_(outbox), clock_(std::move(clock)) {}

    void Record(nlohmann::json entry) {
        entry["time"] = clock_ ? clock_() : 0.0;
        history_.push_back(entry);
        entry["ts"] = UnixMilliseconds();
        outbox_.Append(entry);
    }
    const nlohmann::json& history() const { return history_; }

  private:
    JsonLinesOutbox& outbox_;
    Clock clock_;
    nlohmann::json history_ = nlohmann::json::array();
};

}  // namespace sdk
