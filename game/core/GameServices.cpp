#include "game/core/GameServices.h"

#include "sdk/PlatformServices.h"
#include "sdk/ads/SimulatedAds.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "sdk/remoteconfig/RemoteConfigFactory.h"

namespace game {

std::shared_ptr<GameServices> GameServices::Build(const engine::AppConfig& config,
                                                  const std::filesystem::path& dataDir, engine::World* world,
                                                  bool playerAnswers) {
    auto s = std::make_shared<GameServices>();
    s->config = config;
    s->dataDir = dataDir;
    // In the order the root used to make them, so that their polls keep their order in the frame;
    // analytics first, so that everything from the first frame on is reported.
    s->analytics = sdk::CreateAnalyticsServices(config, dataDir, world);
    if (world) s->ads = sdk::CreateSimulatedAds(config, *world);
    s->remoteConfig = sdk::CreateRemoteConfigService(config, dataDir, world);
    s->platform = sdk::CreatePlatformServices(config, dataDir, world, playerAnswers);
    return s;
}

}  // namespace game
