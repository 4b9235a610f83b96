// ScheduledNotification: one notification the service holds, as it reports it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "sdk/notifications/LocalNotification.h"
#include "sdk/notifications/NotificationStatus.h"

namespace sdk {

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
    // The next time it falls due; none once a one-off notification was delivered.
    std::optional<std::chrono::local_seconds> nextFire;
    int deliveredCount = 0;
};

}  // namespace sdk
