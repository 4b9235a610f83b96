/*
 * Passes callbacks from the posting threads to the draining thread through a mutex-guarded vector
 * in a shared Pending block. Post appends to it, and both Drain and the stage installed on a World
 * go through DrainPending, which takes the whole vector and runs it.
 */
#include "sdk/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sdk {
namespace {

void RunGuarded(const MainThreadQueue::Callback& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        engine::log::Error(std::string("SDK: a main-thread callback failed: ") + e.what());
    } catch (...) {
        engine::log::Error("SDK: a main-thread callback failed");
    }
}

}  // namespace

size_t MainThreadQueue::DrainPending(Pending& pending) {
    std::vector<Callback> batch;
    {
        // The lock covers just the swap: a callback may call Post, which takes this same
        // non-recursive mutex and would deadlock if it were still held.
        std::lock_guard lock(pending.mutex);
        batch.swap(pending.callbacks);
    }
    for (const Callback& callback : batch) RunGuarded(callback);
    return batch.size();
}

MainThreadQueue::MainThreadQueue() : pending_(std::make_shared<Pending>()) {}

MainThreadQueue::~MainThreadQueue() = default;

void MainThreadQueue::Post(Callback callback) {
    if (!callback) return;
    std::lock_guard lock(pending_->mutex);
    pending_->callbacks.push_back(std::move(callback));
}

size_t MainThreadQueue::Drain() {
    return DrainPending(*pending_);
}

void MainThreadQueue::InstallOn(engine::World& world) {
    std::weak_ptr<Pending> weak = pending_;
    // A World cannot drop a stage, so the stage holds the callbacks weakly, not the queue.
    world.AddSystem(engine::FrameStage::PreUpdate, [weak](engine::World&) {
        // The locked pointer keeps Pending alive until the batch has run, even if a callback
        // destroys the queue.
        if (auto pending = weak.lock()) DrainPending(*pending);
    });
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(pending_->mutex);
    return pending_->callbacks.size();
}

}  // namespace sdk
