#include "NoteAttack.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

constexpr int64_t kWindow = 48;          // 1 ms
constexpr int64_t kPeakSearch = 150;     // windows: the early peak of the note
constexpr int64_t kProbeFrames = 12000;  // 250 ms

int64_t FirstAudibleFrame(const std::vector<float>& stereo) {
    const int64_t windows = std::min<int64_t>(kPeakSearch, static_cast<int64_t>(stereo.size() / 2) / kWindow);
    std::vector<double> env(static_cast<size_t>(windows));
    for (int64_t w = 0; w < windows; ++w) {
        double sum = 0;
        for (int64_t i = w * kWindow; i < (w + 1) * kWindow; ++i) {
            const double m = 0.5 * (stereo[static_cast<size_t>(2 * i)] + stereo[static_cast<size_t>(2 * i + 1)]);
            sum += m * m;
        }
        env[static_cast<size_t>(w)] = std::sqrt(sum / kWindow);
    }
    const double peak = env.empty() ? 0 : *std::max_element(env.begin(), env.end());
    if (peak <= 0) return 0;
    for (int64_t w = 0; w < windows; ++w)
        if (env[static_cast<size_t>(w)] >= 0.1 * peak) return w * kWindow;
    return 0;
}

}  // namespace

int64_t AttackMeter::LeadFrames(int program, int bank, int key, int velocity) {
    const auto id = std::make_tuple(program, bank, key, velocity);
    if (auto it = cache_.find(id); it != cache_.end()) return it->second;
    LayerNotes probe{program, bank, false, {{0, kProbeFrames, key, velocity}}};
    const int64_t late = FirstAudibleFrame(synth_.Render({probe}, kProbeFrames));
    int64_t lead = std::min<int64_t>(late, std::llround(kMaxAttackLeadSeconds * kSampleRate));
    if (lead < std::llround(kMinAttackLeadSeconds * kSampleRate)) lead = 0;
    cache_[id] = lead;
    return lead;
}

}  // namespace assetgen
