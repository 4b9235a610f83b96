/*
 * Turns the system time into local calendar fields and rebuilds them as a chrono time that carries
 * no zone.
 */
#include "sdk/notifications/LocalClock.h"

#include <ctime>

namespace sdk {

std::chrono::local_seconds LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 give January 2025.
    auto day = local_days{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                          static_cast<unsigned>(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

}  // namespace sdk
