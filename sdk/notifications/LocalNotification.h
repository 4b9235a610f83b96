// LocalNotification: what to post and when: title, text, first fire time on the device's local
// clock, and a repeat interval (zero: once).
#pragma once

#include <chrono>
#include <string>

namespace sdk {

struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::local_seconds fireTime{};
    std::chrono::seconds repeatInterval{0};
    std::string smallIcon;  // empty: the service's default
    std::string largeIcon;  // empty: none

    bool operator==(const LocalNotification&) const = default;
};

}  // namespace sdk
