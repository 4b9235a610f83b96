// The 16-bit sample the engine's recordings keep for a mixed float sample: clamped to [-1, 1],
// scaled by 32767 and rounded. The WAV recorder, the WAV export and anything holding a recording
// as 16-bit use this one rounding, so their samples agree bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline int16_t RecordedPcm16(float v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::round(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// The float a recorded 16-bit sample stands for.
inline float RecordedPcmToFloat(int16_t s) {
    return static_cast<float>(s) / 32767.0f;
}

}  // namespace engine
