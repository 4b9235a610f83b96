#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kReleaseSeconds = 0.05f;
// Below this the envelope is flushed to zero: decaying into denormals would slow the audio thread.
constexpr float kEnvelopeFloor = 1e-12f;

}  // namespace

SoftLimiter::SoftLimiter(int sampleRate) : release_(std::exp(-1.0f / (kReleaseSeconds * sampleRate))) {}

float SoftLimiter::Knee(float level) {
    constexpr float headroom = 1.0f - kThreshold;
    return kThreshold + headroom * std::tanh((level - kThreshold) / headroom);
}

void SoftLimiter::Process(float* s, int frames) {
    float env = envelope_;
    for (int i = 0; i < frames; ++i, s += 2) {
        const float peak = std::max(std::abs(s[0]), std::abs(s[1]));
        env = std::max(peak, env * release_);
        if (env <= kThreshold) continue;
        // |s| <= env, so scaling by Knee(env)/env keeps the output under Knee(env) < 1.
        const float gain = Knee(env) / env;
        s[0] = std::clamp(s[0] * gain, -1.0f, 1.0f);
        s[1] = std::clamp(s[1] * gain, -1.0f, 1.0f);
    }
    envelope_ = env < kEnvelopeFloor ? 0.0f : env;
}

}  // namespace engine
