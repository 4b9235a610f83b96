// A World with both simulated networks on it, quick settings, and a record of every handler call,
// for the ad SDK tests. Time moves only through Advance (frames of 10 ms of real time).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "sdk/ads/AdJournal.h"
#include "sdk/ads/SimulatedAds.h"

namespace sdk_test {

class AdsTestWorld : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.01;

    AdsTestWorld() {
        engine::Application::Instance().Reset();
        world.MakeCurrent();
        settings.loadSeconds = 0.5;
        settings.initSeconds = 0.2;
        settings.countdownSeconds = 2;
        settings.rewardSeconds = 4;
        settings.bannerRefreshSeconds = 10;
    }
    ~AdsTestWorld() override {
        ads.reset();
        engine::Application::Instance().Reset();
    }

    // Builds the networks from `settings` and starts both SDKs.
    void Start() {
        ads = std::make_unique<sdk::SimulatedAds>(world, settings, settings);
        bool maxReady = false, admobReady = false;
        ads->applovin().SetSdkInitializedListener([&] { maxReady = true; });
        ads->applovin().InitializeSdk();
        ads->admob().Initialize([&] { admobReady = true; });
        Advance(settings.initSeconds + 2 * kFrame);
        ASSERT_TRUE(maxReady && admobReady);
    }

    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) world.Step(kFrame);
    }
    double Now() const { return world.clock().realtime; }

    void Note(const std::string& what) { calls.push_back(what); }
    bool Called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }
    size_t CountOf(const std::string& what) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), what));
    }

    // The events of the journal for one network and type, in order.
    std::vector<std::string> Journal(const std::string& network, const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& e : ads->journal().Filter(network, type, "")) out.push_back(e.event);
        return out;
    }

    static void Tap(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy()) << object->name() << " is not on screen";
        auto* button = object->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << object->name() << " is not a button";
        button->Click();
    }

    engine::World world;
    sdk::AdSimulationSettings settings;
    std::unique_ptr<sdk::SimulatedAds> ads;
    std::vector<std::string> calls;
};

}  // namespace sdk_test
