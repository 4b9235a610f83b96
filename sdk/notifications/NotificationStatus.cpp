/*
 * Converts notification and permission statuses to text, and permission text back to a status.
 * Both permission directions read the same table, so a name written by one is understood by the
 * other.
 */
#include "sdk/notifications/NotificationStatus.h"

#include <array>
#include <utility>

#include "sdk/notifications/PermissionStatus.h"

namespace sdk {

const char* ToString(NotificationStatus status) {
    switch (status) {
        case NotificationStatus::Unavailable:
            return "Unavailable";
        case NotificationStatus::Unknown:
            return "Unknown";
        case NotificationStatus::Scheduled:
            return "Scheduled";
        case NotificationStatus::Delivered:
            return "Delivered";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Unknown";
}

namespace {

// The size must match the number of rows: a spare slot would hold a null name, which the text
// comparison cannot take.
constexpr std::array<std::pair<PermissionStatus, const char*>, 6> kPermissionNames{{
    {PermissionStatus::NotRequested, "notRequested"},
    {PermissionStatus::Allowed, "allowed"},
    {PermissionStatus::Denied, "denied"},
    {PermissionStatus::DeniedDontAskAgain, "deniedDontAskAgain"},
    {PermissionStatus::RequestPending, "pending"},
    {PermissionStatus::NotificationsBlockedForApp, "blocked"},
}};

}  // namespace

const char* ToString(PermissionStatus status) {
    for (const auto& [value, name] : kPermissionNames) {
        if (value == status) return name;
    }
    return "notRequested";
}

// The match is exact and case-sensitive: "denied" gives Denied, "Denied" gives nullopt, and the
// caller picks the fallback.
std::optional<PermissionStatus> PermissionStatusFromString(std::string_view text) {
    for (const auto& [value, name] : kPermissionNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace sdk
