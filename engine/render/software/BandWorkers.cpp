/*
 * Run publishes a job and raises the generation under the mutex, then caller and helpers draw
 * indices from one atomic counter until it passes the job count, and the last helper to finish
 * wakes Run.
 */
#include "engine/render/software/BandWorkers.h"

namespace engine::raster {

BandWorkers::BandWorkers(int threads) {
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { HelperLoop(); });
}

BandWorkers::~BandWorkers() {
    {
        // Setting the flag under the mutex keeps a helper from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void BandWorkers::TakeJobs() {
    for (int i = nextJob_.fetch_add(1); i < jobCount_; i = nextJob_.fetch_add(1)) (*job_)(i);
}

void BandWorkers::Run(int jobCount, const std::function<void(int)>& job) {
    if (jobCount <= 0) return;
    if (helpers_.empty() || jobCount == 1) {
        for (int i = 0; i < jobCount; ++i) job(i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        jobCount_ = jobCount;
        nextJob_.store(0);
        // Each helper must check in, even with no index left to take, so none still reads job_ or
        // jobCount_ when Run returns.
        busyHelpers_ = static_cast<int>(helpers_.size());
        ++generation_;
    }
    wake_.notify_all();
    TakeJobs();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busyHelpers_ == 0; });
    job_ = nullptr;
}

void BandWorkers::HelperLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
        }
        TakeJobs();
        {
            std::lock_guard lock(mutex_);
            if (--busyHelpers_ == 0) done_.notify_one();
        }
    }
}

}  // namespace engine::raster
