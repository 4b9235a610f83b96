// SimulatedAds: the two simulated ad networks of this machine — "Applovin" behind MaxSdk and "Admob"
// behind AdMobSdk — with what they share: one journal of every request, show and outcome (the
// snapshot's "ads"), one main-thread queue for their events, and the top canvas they draw on.
//
// The game makes one per run with CreateSimulatedAds and keeps it alive; SimulatedAds::Current()
// finds it for the driver's "ads" command and the snapshot. Everything runs on the main thread:
// each frame (the World's pre-update stage) the networks move their timers on, then their events
// are delivered from the queue.
#pragma once

#include <memory>
#include <string>

#include "sdk/ads/AdJournal.h"
#include "sdk/ads/AdMobSdk.h"
#include "sdk/ads/AdSimulationSettings.h"
#include "sdk/ads/MaxSdk.h"

namespace engine {
class AppConfig;
class World;
}  // namespace engine

namespace sdk {

class SimulatedAdNetwork;

class SimulatedAds {
  public:
    // Journal names of the two networks, and the names the driver uses for them.
    static constexpr const char* kApplovin = "Applovin";
    static constexpr const char* kAdmob = "Admob";

    // `install`: poll on `world`'s frames (false: the caller runs Poll, for tests).
    SimulatedAds(engine::World& world, AdSimulationSettings applovin, AdSimulationSettings admob,
                 bool install = true);
    ~SimulatedAds();
    SimulatedAds(const SimulatedAds&) = delete;
    SimulatedAds& operator=(const SimulatedAds&) = delete;

    // The most recently made one that is still alive, or null.
    static SimulatedAds* Current();

    MaxSdk& applovin();
    AdMobSdk& admob();
    // By driver name, "applovin" or "admob" (any case); null for another name.
    SimulatedAdNetwork* network(const std::string& name);
    AdSimulationSettings& settings(const std::string& name);  // throws std::invalid_argument
    const AdJournal& journal() const;
    // The journal keeps only its last `capacity` entries (config adSimulation.journalSize).
    void SetJournalCapacity(size_t capacity);
    // Whether a full-screen ad of either network is on screen now.
    bool fullScreenShowing() const;

    // One frame's work: timers of both networks, then the queued events.
    void Poll();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Settings from the configuration's "adSimulation.applovin" and "adSimulation.admob" (a bad value is
// logged and its default kept) and, with a World, polled on its frames.
std::shared_ptr<SimulatedAds> CreateSimulatedAds(const engine::AppConfig& config, engine::World& world);
// The settings of one network from "adSimulation.<name>"; bad values are logged and skipped.
AdSimulationSettings AdSimulationSettingsFrom(const engine::AppConfig& config, const std::string& name);

}  // namespace sdk
