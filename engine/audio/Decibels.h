// Level conversions for the mixer. Levels at or below kSilentDb are exact silence, so a muted group
// multiplies by zero rather than by a tiny gain.
#pragma once

#include <cmath>

namespace engine {

inline constexpr float kSilentDb = -90.0f;
inline constexpr float kMaxDb = 24.0f;

inline float DecibelsToGain(float db) {
    return db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

}  // namespace engine
