/*
 * Wires two simulated ad networks and their SDK front ends to one journal, one event queue and one
 * overlay, and drives them once per frame. The newest instance registers itself in a process-wide
 * slot for lookup and, by default, adds a pre-update system to the world. Each poll runs both
 * networks' timers, then the AdMob impression watch, then the queued handlers. Starting settings
 * come from the configuration.
 */
#include "sdk/ads/SimulatedAds.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/SimulatedAdMobSdk.h"
#include "sdk/ads/SimulatedAdNetwork.h"
#include "sdk/ads/SimulatedMaxSdk.h"

namespace sdk {
namespace {

SimulatedAds*& CurrentSlot() {
    static SimulatedAds* current = nullptr;
    return current;
}

// The unsigned char parameter matters: std::tolower is undefined for most negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Declared in the order they must be built; destroyed the other way round, the queue last.
struct SimulatedAds::Impl {
    engine::World& world;
    MainThreadQueue queue;
    AdJournal journal;
    // Must outlive the networks, which keep references to it: a network's destructor still gives
    // up its full-screen ownership here.
    AdOverlay overlay;
    SimulatedAdNetwork applovinNetwork;
    SimulatedAdNetwork admobNetwork;
    SimulatedMaxSdk applovin;
    SimulatedAdMobSdk admob;

    Impl(engine::World& w, AdSimulationSettings applovinSettings, AdSimulationSettings admobSettings)
        : world(w),
          overlay(w),
          applovinNetwork(kApplovin, std::move(applovinSettings), journal, queue, overlay, Clock(w)),
          admobNetwork(kAdmob, std::move(admobSettings), journal, queue, overlay, Clock(w)),
          applovin(applovinNetwork),
          admob(admobNetwork) {}

    // Reads the world's time at each call through a captured reference, so the world must outlive
    // the networks.
    static SimulatedAdNetwork::Clock Clock(engine::World& w) {
        return [&w] { return w.clock().realtime; };
    }

    // Draining last delivers this frame's events in the same frame. An ad shown from one of those
    // handlers appears at the next poll, because its zero-delay timer needs one.
    void Poll() {
        applovinNetwork.Poll();
        admobNetwork.Poll();
        admob.Poll();
        queue.Drain();
    }
};

SimulatedAds::SimulatedAds(engine::World& world, AdSimulationSettings applovin, AdSimulationSettings admob,
                           bool install)
    : impl_(std::make_shared<Impl>(world, std::move(applovin), std::move(admob))) {
    CurrentSlot() = this;
    if (install) {
        // A weak pointer, so the system left in the world does not keep the ads alive; once they
        // are gone it does nothing. The lock holds them for the whole poll.
        std::weak_ptr<Impl> weak = impl_;
        world.AddSystem(engine::FrameStage::PreUpdate, [weak](engine::World&) {
            if (auto impl = weak.lock()) impl->Poll();
        });
    }
}

// An older instance must not clear the slot once a newer one has taken it.
SimulatedAds::~SimulatedAds() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

SimulatedAds* SimulatedAds::Current() {
    return CurrentSlot();
}

MaxSdk& SimulatedAds::applovin() {
    return impl_->applovin;
}
AdMobSdk& SimulatedAds::admob() {
    return impl_->admob;
}

SimulatedAdNetwork* SimulatedAds::network(const std::string& name) {
    const std::string key = Lower(name);
    if (key == Lower(kApplovin)) return &impl_->applovinNetwork;
    if (key == Lower(kAdmob)) return &impl_->admobNetwork;
    return nullptr;
}

AdSimulationSettings& SimulatedAds::settings(const std::string& name) {
    SimulatedAdNetwork* n = network(name);
    if (!n) throw std::invalid_argument("\"network\" must be applovin or admob");
    return n->settings();
}

void SimulatedAds::SetJournalCapacity(size_t capacity) {
    impl_->journal.SetCapacity(capacity);
}

const AdJournal& SimulatedAds::journal() const {
    return impl_->journal;
}

bool SimulatedAds::fullScreenShowing() const {
    return impl_->applovinNetwork.fullScreenShowing() || impl_->admobNetwork.fullScreenShowing();
}

void SimulatedAds::Poll() {
    impl_->Poll();
}

AdSimulationSettings AdSimulationSettingsFrom(const engine::AppConfig& config, const std::string& name) {
    AdSimulationSettings settings;
    const nlohmann::json* section = config.Find("adSimulation." + name);
    if (!section) return settings;
    if (!section->is_object()) {
        engine::log::Warning("ADS: config adSimulation." + name + " must be an object; using the defaults");
        return settings;
    }
    // Key by key, so one bad value keeps its default and the others still apply.
    for (const auto& [key, value] : section->items()) {
        // Only std::invalid_argument is treated as a bad value; other exceptions reach the caller.
        try {
            settings.Apply(nlohmann::json{{key, value}});
        } catch (const std::invalid_argument& e) {
            engine::log::Warning("ADS: config adSimulation." + name + ": " + e.what() +
                                 "; keeping the default");
        }
    }
    return settings;
}

std::shared_ptr<SimulatedAds> CreateSimulatedAds(const engine::AppConfig& config, engine::World& world) {
    auto ads = std::make_shared<SimulatedAds>(world, AdSimulationSettingsFrom(config, "applovin"),
                                              AdSimulationSettingsFrom(config, "admob"));
    const int64_t size =
        config.GetInt("adSimulation.journalSize", static_cast<int64_t>(AdJournal::kDefaultCapacity));
    // Clamped while still signed, because -1 cast to size_t would become enormous: -1 and 0 give
    // 1, and 5000000 gives 1000000.
    ads->SetJournalCapacity(static_cast<size_t>(std::clamp<int64_t>(size, 1, 1000000)));
    return ads;
}

}  // namespace sdk
