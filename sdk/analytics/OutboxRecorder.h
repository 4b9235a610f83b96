// OutboxRecorder: what the desktop analytics and attribution services share: each record gets the
// run's clock time, joins the run's history and goes, with a wall-clock stamp, to the outbox.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "sdk/analytics/JsonLinesOutbox.h"
#include "sdk/analytics/WallClock.h"

namespace sdk {

class OutboxRecorder {
  public:
    using Clock = std::function<double()>;

    static constexpr size_t kDefaultHistorySize = 1000;

    OutboxRecorder(JsonLinesOutbox& outbox, Clock clock) : outbox_(outbox), clock_(std::move(clock)) {}

    void Record(nlohmann::json entry) {
        entry["time"] = clock_ ? clock_() : 0.0;
        history_.push_back(entry);
        Trim();
        entry["ts"] = UnixMilliseconds();
        outbox_.Append(entry);
    }
    // The last historySize records of the run (every one still goes to the outbox); dropped()
    // counts the older ones let go.
    const nlohmann::json& history() const { return history_; }
    size_t dropped() const { return dropped_; }
    void SetHistorySize(size_t size) {
        historySize_ = size < 1 ? 1 : size;
        Trim();
    }

  private:
    JsonLinesOutbox& outbox_;
    Clock clock_;
    void Trim() {
        if (history_.size() <= historySize_) return;
        const size_t excess = history_.size() - historySize_;
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(excess));
        dropped_ += excess;
    }

    nlohmann::json history_ = nlohmann::json::array();
    size_t historySize_ = kDefaultHistorySize;
    size_t dropped_ = 0;
};

}  // namespace sdk
