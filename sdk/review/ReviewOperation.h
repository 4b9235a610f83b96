// ReviewOperation: an asynchronous step of the review flow (a request or a launch), polled by the
// caller every frame until done. A request that succeeds carries the review information.
#pragma once

#include <optional>
#include <string>

namespace sdk {

// What a launch needs; obtained from a successful request, good for one launch.
struct ReviewInfo {
    int id = 0;
};

class ReviewOperation {
  public:
    bool isDone() const { return done_; }
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    const std::optional<ReviewInfo>& info() const { return info_; }

    // The service's side.
    void Complete(std::string error, std::optional<ReviewInfo> info = std::nullopt) {
        done_ = true;
        error_ = std::move(error);
        info_ = error_.empty() ? info : std::nullopt;
    }

  private:
    bool done_ = false;
    std::string error_;
    std::optional<ReviewInfo> info_;
};

}  // namespace sdk
