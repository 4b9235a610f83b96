// NotificationService: the platform's local notifications - channels, scheduling by id with a
// first fire time and a repeat interval, status, replacement, cancelling, and the permission
// request. A mobile build binds the phone's own service here. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/notifications/LocalNotification.h"
#include "sdk/notifications/NotificationChannel.h"
#include "sdk/notifications/NotificationStatus.h"
#include "sdk/notifications/PermissionRequest.h"
#include "sdk/notifications/ScheduledNotification.h"

namespace sdk {

class NotificationService {
  public:
    virtual ~NotificationService() = default;

    virtual void Initialize() = 0;
    virtual std::optional<NotificationChannel> GetChannel(const std::string& id) const = 0;
    // Adds the channel, or replaces the one with its id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;

    virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
    // Replaces notification `id` with `notification`, scheduled afresh.
    virtual void UpdateScheduledNotification(int id, const LocalNotification& notification,
                                             const std::string& channel) = 0;
    // Schedules `notification` under the caller's id, replacing any notification with that id.
    virtual void SendNotificationWithExplicitID(const LocalNotification& notification,
                                                const std::string& channel, int id) = 0;
    // Removes it whether scheduled or delivered; unknown ids are ignored.
    virtual void CancelNotification(int id) = 0;

    // A new request, answered at a later frame.
    virtual std::shared_ptr<PermissionRequest> RequestPermission() = 0;

    // Every notification held, by id.
    virtual std::vector<ScheduledNotification> Notifications() const = 0;
};

}  // namespace sdk
