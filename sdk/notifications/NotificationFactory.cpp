/*
 * Translates the configuration into service settings, then builds the desktop service from them
 * and, given a World, hooks it to the frames. Initialize is not called here, so the caller must do
 * it before anything is delivered.
 */
#include "sdk/notifications/NotificationFactory.h"

#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"
#include "sdk/notifications/DesktopNotificationService.h"

namespace sdk {

DesktopNotificationSettings NotificationSettingsFrom(const engine::AppConfig& config,
                                                     const std::filesystem::path& dataDir, bool desktop) {
    DesktopNotificationSettings settings;
    // With no data folder storeFile stays empty, which makes the store skip both loading and
    // saving.
    if (!dataDir.empty()) settings.storeFile = dataDir / NotificationStore::kFileName;
    std::string answer = config.GetString("notifications.permission", "allowed");
    // An unrecognised answer is logged and leaves the settings' default, Allowed, in place.
    if (auto status = PermissionStatusFromString(answer)) {
        settings.permissionAnswer = *status;
    } else {
        engine::log::Info("NOTIFY: notifications.permission \"" + answer +
                          "\" is not a permission answer; allowed is used");
    }
    if (desktop) {
        // Held by shared_ptr because std::function needs a copyable callable and DesktopNotifier
        // cannot be copied; the notifier lives as long as some copy of the lambda.
        auto notifier = std::make_shared<DesktopNotifier>(config.GetString("app.name", "Beat Stage"));
        settings.notifier = [notifier](const std::string& title, const std::string& text) {
            return notifier->Show(title, text);
        };
    }
    return settings;
}

std::shared_ptr<NotificationService> CreateNotificationService(const engine::AppConfig& config,
                                                               const std::filesystem::path& dataDir,
                                                               engine::World* world, bool desktop) {
    auto service =
        std::make_shared<DesktopNotificationService>(NotificationSettingsFrom(config, dataDir, desktop));
    if (world) service->InstallOn(*world);
    return service;
}

}  // namespace sdk
