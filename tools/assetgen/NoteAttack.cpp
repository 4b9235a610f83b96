/*
 * Finds how late a note becomes audible by rendering it alone and examining its envelope.
 * LeadFrames asks LateFrames, which renders a probe only for a combination it has not met before
 * and keeps the answer. FirstAudibleFrame then looks for the first window of OnsetEnvelope that
 * reaches a tenth of the early peak.
 */
#include "NoteAttack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

constexpr int64_t kPeakSearch = 150;     // windows: the early peak of the note
constexpr int64_t kProbeFrames = 12000;  // 250 ms

int64_t FirstAudibleFrame(const std::vector<float>& stereo) {
    std::vector<double> env = OnsetEnvelope(stereo);
    env.resize(std::min<size_t>(env.size(), kPeakSearch));
    const double peak = env.empty() ? 0 : *std::max_element(env.begin(), env.end());
    // A silent probe has no onset, so it counts as on time.
    if (peak <= 0) return 0;
    for (size_t w = 0; w < env.size(); ++w)
        if (env[w] >= 0.1 * peak) return static_cast<int64_t>(w) * kEnvelopeHopFrames;
    return 0;
}

}  // namespace

std::vector<double> OnsetEnvelope(const std::vector<float>& stereo) {
    constexpr size_t kSpan = 4 * kEnvelopeHopFrames;
    const size_t frames = stereo.size() / 2;
    // With energy[i] holding the sum before frame i, the energy of a span is one subtraction,
    // whatever its length.
    std::vector<double> energy(frames + 1, 0.0);  // running sum of the mono sum squared
    for (size_t i = 0; i < frames; ++i) {
        const double m = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
        energy[i + 1] = energy[i] + m * m;
    }
    std::vector<double> env(frames / kEnvelopeHopFrames);
    for (size_t w = 0; w < env.size(); ++w) {
        // Each window looks backwards, and the first ones are shorter because nothing precedes the
        // sound: window 0 covers frames 0 to 48, window 5 covers 96 to 288.
        const size_t end = (w + 1) * kEnvelopeHopFrames, begin = end > kSpan ? end - kSpan : 0;
        // Rounding in the running sum can leave a tiny negative difference, which the square root
        // could not take.
        env[w] = std::sqrt(std::max(0.0, energy[end] - energy[begin]) / static_cast<double>(end - begin));
    }
    return env;
}

int64_t AttackMeter::LateFrames(int program, int bank, int key, int velocity) {
    // All four values form the key, since the attack may differ with pitch and velocity as well as
    // with the instrument.
    const auto id = std::make_tuple(program, bank, key, velocity);
    if (auto it = late_.find(id); it != late_.end()) return it->second;
    LayerNotes probe{program, bank, false, {{0, kProbeFrames, key, velocity}}};
    const int64_t late = FirstAudibleFrame(synth_.Render({probe}, kProbeFrames));
    late_[id] = late;
    return late;
}

int64_t AttackMeter::LeadFrames(int program, int bank, int key, int velocity, double minSeconds) {
    const int64_t late = LateFrames(program, bank, key, velocity);
    if (late < std::llround(minSeconds * kSampleRate)) return 0;
    // At 48 kHz the cap is 2880 frames: a note 4800 frames late still starts only 2880 early.
    return std::min<int64_t>(late, std::llround(kMaxAttackLeadSeconds * kSampleRate));
}

}  // namespace assetgen
