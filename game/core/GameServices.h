// GameServices: what the game takes from the platform for one run — the configuration and data
// folder, analytics, the ad networks, remote configuration and the platform's own services
// (consent, review, notifications), all behind their interfaces. The launcher builds them and
// hands them to the root before its first frame; the managers reach them through the root.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/AppConfig.h"

namespace engine {
class World;
}

namespace sdk {
class AnalyticsServices;
class PlatformServices;
class RemoteConfigService;
class SimulatedAds;
}  // namespace sdk

namespace game {

struct GameServices {
    engine::AppConfig config;
    std::filesystem::path dataDir;  // empty: nothing kept between runs
    std::shared_ptr<sdk::AnalyticsServices> analytics;
    // Null without a World; taken by the ads manager, whose adapters listen to the networks.
    std::shared_ptr<sdk::SimulatedAds> ads;
    std::shared_ptr<sdk::RemoteConfigService> remoteConfig;
    std::shared_ptr<sdk::PlatformServices> platform;
    // Ends the run after this frame with that exit status; empty outside a run.
    std::function<void(int exitCode)> quit;

    // Every service from `config`, polled on `world`'s frames. `playerAnswers`: the platform's
    // dialogs wait for the player (a window run).
    static std::shared_ptr<GameServices> Build(const engine::AppConfig& config,
                                               const std::filesystem::path& dataDir, engine::World* world,
                                               bool playerAnswers);
};

}  // namespace game
