// The local notification service of this platform. On the desktop: schedules kept in
// DATA_DIR/notifications.json, the permission answered from the configuration's
// "notifications.permission" ("allowed" unless set), delivered notifications shown through
// libnotify when the run has a window, and the service polled on the World's frames.
#pragma once

#include <filesystem>
#include <memory>

#include "sdk/notifications/NotificationService.h"

namespace engine {
class AppConfig;
class World;
}  // namespace engine

namespace sdk {

struct DesktopNotificationSettings;

// `dataDir` empty: nothing kept. `world` null: nothing polled until someone installs it.
// `desktop`: whether delivered notifications go to the desktop's notification server.
std::shared_ptr<NotificationService> CreateNotificationService(const engine::AppConfig& config,
                                                               const std::filesystem::path& dataDir,
                                                               engine::World* world, bool desktop);
DesktopNotificationSettings NotificationSettingsFrom(const engine::AppConfig& config,
                                                     const std::filesystem::path& dataDir, bool desktop);

}  // namespace sdk
