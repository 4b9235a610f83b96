// NotificationChannel: a category of notifications the player can tune in the system settings.
#pragma once

#include <string>
#include <vector>

namespace sdk {

// The platform's scale: none 0, low 2, default 3, high 4.
enum class NotificationImportance : int { None = 0, Low = 2, Default = 3, High = 4 };
// What the lock screen shows: secret -1, private 0, public 1.
enum class LockScreenVisibility : int { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;  // empty: none
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    std::vector<long> vibrationPattern;  // empty: the platform's own
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;

    bool operator==(const NotificationChannel&) const = default;
};

}  // namespace sdk
