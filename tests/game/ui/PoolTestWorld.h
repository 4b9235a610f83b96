// Fixture for the pool and its timed components: a current World stepped in exact binary steps,
// and pools forgotten before and after each test so no test sees another's objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/SimplePool.h"
#include "support/HookRecorder.h"

namespace pool_testing {

class PoolTestWorld : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.125;

    testing_support::HookLog log;  // outlives the world, whose teardown still writes to it
    engine::World world;

    void SetUp() override {
        world.MakeCurrent();
        VondelFramework::SimplePool::Clear();
    }
    void TearDown() override { VondelFramework::SimplePool::Clear(); }

    // A template: a detached object tree, never placed in the World.
    static std::unique_ptr<engine::GameObject> MakeTemplate(const std::string& name) {
        return std::make_unique<engine::GameObject>(name);
    }
    void Run(double seconds, double dt = kStep) {
        for (double t = 0; t < seconds - 1e-9; t += dt) world.Step(dt);
    }
};

}  // namespace pool_testing
