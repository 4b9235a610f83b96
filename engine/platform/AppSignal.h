// AppSignal: the listeners of one application event (pause, focus), called with the new state.
//
// A listener may add or remove listeners, itself included, while the signal is being sent: the
// call walks a snapshot of ids, so one added during a send waits for the next send and one removed
// during it is not called.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using AppListenerId = uint64_t;

class AppSignal {
  public:
    using Callback = std::function<void(bool)>;

    AppListenerId Add(Callback callback);
    void Remove(AppListenerId id);
    void Notify(bool value);
    void Clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }

  private:
    struct Listener {
        AppListenerId id;
        Callback callback;
    };
    std::vector<Listener> listeners_;
    AppListenerId nextId_ = 1;
};

}  // namespace engine
