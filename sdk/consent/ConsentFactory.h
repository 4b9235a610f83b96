// The consent service of this platform. On the desktop its answers come from the configuration's
// "consent" section (required, deviceId, updateError, loadError, choice), the player's choice is
// kept in DATA_DIR/consent.json, and the service is polled on the World's frames.
#pragma once

#include <filesystem>
#include <memory>

#include "sdk/consent/ConsentService.h"

namespace engine {
class AppConfig;
class World;
}  // namespace engine

namespace sdk {

struct DesktopConsentSettings;

// `playerAnswers`: with no configured choice the dialog waits for the player (a window run);
// otherwise it is answered "consent".
std::shared_ptr<ConsentService> CreateConsentService(const engine::AppConfig& config,
                                                     const std::filesystem::path& dataDir,
                                                     engine::World* world, bool playerAnswers = false);
DesktopConsentSettings ConsentSettingsFrom(const engine::AppConfig& config,
                                           const std::filesystem::path& dataDir, bool playerAnswers);

}  // namespace sdk
