// The remote configuration service of this platform, with everything it runs on. On the desktop:
// the JSON document at the packaged configuration's "remoteConfig.url", fetched with a time-out of
// "remoteConfig.timeoutSeconds", activated values kept in DATA_DIR/remote-config.json, and its
// HTTP polling and callback delivery installed on the World's frames. A mobile build links its own
// binding here instead.
#pragma once

#include <filesystem>
#include <memory>

#include "sdk/remoteconfig/RemoteConfigService.h"

namespace engine {
class AppConfig;
class World;
}  // namespace engine

namespace sdk {

// `dataDir` empty: nothing kept between runs. `world` null: nothing is polled or delivered until
// someone installs it (tests).
std::shared_ptr<RemoteConfigService> CreateRemoteConfigService(const engine::AppConfig& config,
                                                               const std::filesystem::path& dataDir,
                                                               engine::World* world);

}  // namespace sdk
