// The wall-clock stamp of analytics records: milliseconds since the Unix epoch, so a collector can
// order records of different runs.
#pragma once

#include <chrono>
#include <cstdint>

namespace sdk {

inline int64_t UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace sdk
