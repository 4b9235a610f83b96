// NotificationStatus: what the service knows of a notification id.
#pragma once

namespace sdk {

enum class NotificationStatus : int {
    Unavailable = -1,  // the service cannot tell (not initialised)
    Unknown = 0,       // no notification with that id
    Scheduled = 1,
    Delivered = 2,
};

const char* ToString(NotificationStatus status);

}  // namespace sdk
