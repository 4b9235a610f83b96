// PermissionStatus: the answer to a request for permission to post notifications.
#pragma once

#include <optional>
#include <string_view>

namespace sdk {

enum class PermissionStatus : int {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};

// "notRequested", "allowed", "denied", "deniedDontAskAgain", "pending", "blocked".
const char* ToString(PermissionStatus status);
std::optional<PermissionStatus> PermissionStatusFromString(std::string_view text);

}  // namespace sdk
