// A manager made current for the test, and helpers to run it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine::testing {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override { TweenManager::SetCurrent(&manager); }
    void TearDown() override { TweenManager::SetCurrent(nullptr); }

    // Frames of `dt` (the last one shorter) until `seconds` have passed, at time scale 1.
    void Run(double seconds, double dt) {
        while (seconds > 1e-12) {
            double step = std::min(dt, seconds);
            manager.Tick(step, step);
            seconds -= step;
        }
    }
    void Frame(double dt) { manager.Tick(dt, dt); }

    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }

    TweenManager manager;
    std::vector<std::string> log;
};

}  // namespace engine::testing
