// MainThreadQueue: callbacks posted from any thread and run later, all together, on the main thread.
//
// Every sdk service hands its completions to the game through one of these, so that the game only ever
// sees them inside Drain(), which the World runs once per frame at its pre-update stage once the queue
// is installed. A callback posted while the queue drains runs at the next drain, so a callback that
// posts again cannot keep one frame from ending.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
class World;
}

namespace sdk {

class MainThreadQueue {
  public:
    using Callback = std::function<void()>;

    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. Empty callbacks are ignored.
    void Post(Callback callback);

    // Main thread: runs what was posted before this call, in posting order; returns how many ran.
    // A callback that throws is logged and the others still run.
    size_t Drain();

    // Drains once per frame at the World's pre-update stage. The World may outlive the queue: the
    // installed stage then does nothing.
    void InstallOn(engine::World& world);

    size_t pendingCount() const;

  private:
    struct Pending {
        mutable std::mutex mutex;
        std::vector<Callback> callbacks;
    };
    static size_t DrainPending(Pending& pending);

    std::shared_ptr<Pending> pending_;
};

}  // namespace sdk
