// RemoteFetchTask: the handle FetchDataFirebaseAsync returns. It completes on the main thread once
// FetchComplete has run for that fetch, with the service's fetch status and whether new values were
// put in force. Copies share one state.
#pragma once

#include <memory>

#include "sdk/remoteconfig/FetchStatus.h"

namespace game {

class RemoteFetchTask {
  public:
    RemoteFetchTask() : state_(std::make_shared<State>()) {}

    bool IsCompleted() const { return state_->completed; }
    sdk::FetchStatus status() const { return state_->status; }
    bool activated() const { return state_->activated; }

    void Complete(sdk::FetchStatus status, bool activated) {
        state_->completed = true;
        state_->status = status;
        state_->activated = activated;
    }

  private:
    struct State {
        bool completed = false;
        sdk::FetchStatus status = sdk::FetchStatus::NoFetchYet;
        bool activated = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace game
