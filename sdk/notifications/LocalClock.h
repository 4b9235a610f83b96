// The device's local wall-clock time, to the second.
#pragma once

#include <chrono>
#include <functional>

namespace sdk {

using LocalClockFn = std::function<std::chrono::local_seconds()>;

std::chrono::local_seconds LocalNow();

}  // namespace sdk
