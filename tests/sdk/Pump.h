// Pumping the sdk's frame work in tests: poll, drain, repeat until a condition holds. Each wait is
// bounded so a broken test fails instead of hanging; the bound is a safety net, not a timing check.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/World.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/http/HttpClient.h"

namespace sdk_test {

constexpr std::chrono::seconds kWaitBound{30};

// Runs `step` until `done` holds; false when the bound ran out first.
inline bool RepeatUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + kWaitBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline bool PumpUntil(sdk::HttpClient& http, sdk::MainThreadQueue& queue, const std::function<bool()>& done) {
    return RepeatUntil(
        [&] {
            http.Poll();
            queue.Drain();
        },
        done);
}

// Frames of a World whose stages poll and drain.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done) {
    return RepeatUntil([&] { world.Step(1.0 / 144.0); }, done);
}

}  // namespace sdk_test
