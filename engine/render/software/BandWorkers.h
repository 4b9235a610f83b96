// A small pool of threads that share out numbered jobs (horizontal bands of the frame). The calling
// thread works too, and Run returns when every job is done. Which thread runs a job never changes
// its result: jobs write disjoint pixels.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::raster {

class BandWorkers {
  public:
    // `threads` counts the caller; 1 runs everything on the caller.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(helpers_.size()) + 1; }
    void Run(int jobCount, const std::function<void(int)>& job);

  private:
    void HelperLoop();
    void TakeJobs();

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t generation_ = 0;
    int busyHelpers_ = 0;
    bool stopping_ = false;

    const std::function<void(int)>* job_ = nullptr;
    int jobCount_ = 0;
    std::atomic<int> nextJob_{0};
};

}  // namespace engine::raster
