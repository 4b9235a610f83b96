// DesktopNotificationService: local notifications on this machine. Schedules persist in the data
// folder (NotificationStore). Each frame (Poll) a notification whose time has come is delivered:
// shown through the notifier (the desktop's notification server when there is one) and from then
// on reported as delivered - also to a later launch, which finds due notifications delivered at its
// first poll. A repeating one stays due every interval after its first fire time.
//
// The permission request is answered from a setting (`permissionAnswer`) at the first poll after
// the request at which the setting is not "pending"; the driver and tests change the setting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/notifications/DesktopNotifier.h"
#include "sdk/notifications/LocalClock.h"
#include "sdk/notifications/NotificationService.h"
#include "sdk/notifications/NotificationStore.h"

namespace engine {
class World;
}

namespace sdk {

struct DesktopNotificationSettings {
    std::filesystem::path storeFile;  // empty: nothing kept between runs
    PermissionStatus permissionAnswer = PermissionStatus::Allowed;
    LocalClockFn clock;   // empty: the device's local time
    NotifierFn notifier;  // empty: nothing shown
};

class DesktopNotificationService final : public NotificationService {
  public:
    explicit DesktopNotificationService(DesktopNotificationSettings settings);
    ~DesktopNotificationService() override;

    void Initialize() override;
    std::optional<NotificationChannel> GetChannel(const std::string& id) const override;
    void RegisterChannel(const NotificationChannel& channel) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) const override;
    void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                     const std::string& channel) override;
    void SendNotificationWithExplicitID(const LocalNotification& notification, const std::string& channel,
                                        int id) override;
    void CancelNotification(int id) override;
    std::shared_ptr<PermissionRequest> RequestPermission() override;
    std::vector<ScheduledNotification> Notifications() const override;

    // Main thread, once per frame: answers requests, delivers what is due.
    void Poll();
    // Polls once per frame at the World's pre-update stage; the World may outlive the service.
    void InstallOn(engine::World& world);

    void SetPermissionAnswer(PermissionStatus answer) { settings_.permissionAnswer = answer; }
    PermissionStatus permissionAnswer() const { return settings_.permissionAnswer; }

  private:
    std::chrono::local_seconds Now() const;
    void Schedule(int id, const LocalNotification& notification, const std::string& channel);
    bool DeliverDue(ScheduledNotification& entry, std::chrono::local_seconds now);
    void Save() const;

    DesktopNotificationSettings settings_;
    NotificationStore store_;
    NotificationState state_;
    bool initialized_ = false;
    std::vector<std::shared_ptr<PermissionRequest>> pending_;
    std::shared_ptr<DesktopNotificationService*> self_;
};

}  // namespace sdk
