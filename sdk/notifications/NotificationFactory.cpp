#include "sdk/notifications/NotificationFactory.h"

#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"
#include "sdk/notifications/DesktopNotificationService.h"

namespace sdk {

std::shared_ptr<DesktopNotificationService> CreateNotificationService(const engine::AppConfig& config,
                                                                      const std::filesystem::path& dataDir,
                                                                      engine::World* world, bool desktop) {
    DesktopNotificationSettings settings;
    if (!dataDir.empty()) settings.storeFile = dataDir / NotificationStore::kFileName;
    std::string answer = config.GetString("notifications.permission", "allowed");
    if (auto status = PermissionStatusFromString(answer)) {
        settings.permissionAnswer = *status;
    } else {
        engine::log::Info("NOTIFY: notifications.permission \"" + answer + "\" is not a permission answer; allowed is used");
    }
    if (desktop) {
        auto notifier = std::make_shared<DesktopNotifier>(config.GetString("app.name", "Beat Stage"));
        settings.notifier = [notifier](const std::string& title, const std::string& text) {
            return notifier->Show(title, text);
        };
    }
    auto service = std::make_shared<DesktopNotificationService>(std::move(settings));
    if (world) service->InstallOn(*world);
    return service;
}

}  // namespace sdk
