/*
 * Measures the loudness of a stereo loop in three steps: weight each channel with two filters in
 * series, average the power over overlapping blocks, then average the blocks that pass two gates.
 * Power stays linear throughout, and ToLufs converts it only for comparing with a gate and for the
 * final result. MonoLoss runs the same measurement twice, on the loop and on its mono sum, and
 * returns the difference.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr double kSilentLufs = -120;

// The two K-weighting stages at 48 kHz: the head's high shelf, then the low-cut.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad Shelf() {
    return {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
}
Biquad LowCut() {
    return {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
}

// The squared K-weighted signal, both channels summed, one value per frame of the loop's second pass.
std::vector<double> WeightedPower(const std::vector<float>& stereo) {
    const size_t frames = stereo.size() / 2;
    std::vector<double> power(frames, 0.0);
    for (int ch = 0; ch < 2; ++ch) {
        // Fresh filters for each channel, so the left channel's state does not leak into the
        // right. They are kept across both passes, which is what lets the first one settle them.
        Biquad shelf = Shelf(), cut = LowCut();
        for (int pass = 0; pass < 2; ++pass)
            for (size_t f = 0; f < frames; ++f) {
                const double y = cut.Run(shelf.Run(stereo[2 * f + static_cast<size_t>(ch)]));
                if (pass == 1) power[f] += y * y;
            }
    }
    return power;
}

double ToLufs(double meanPower) {
    // The logarithm has no value at zero power, so silence maps to a fixed floor.
    return meanPower > 0 ? -0.691 + 10 * std::log10(meanPower) : kSilentLufs;
}

}  // namespace

double LoopLoudness(const std::vector<float>& stereo) {
    const std::vector<double> power = WeightedPower(stereo);
    const size_t frames = power.size();
    if (frames == 0) return kSilentLufs;
    constexpr size_t kBlock = 19200, kHop = 4800;  // 400 ms, 100 ms
    // Blocks wrap around the loop, so every moment counts as often as every other.
    std::vector<double> blocks;
    double running = 0;
    // A loop shorter than a block is read round several times here, so each block still holds
    // kBlock values.
    for (size_t i = 0; i < kBlock; ++i) running += power[i % frames];
    for (size_t start = 0; start < frames; start += kHop) {
        blocks.push_back(running / kBlock);
        for (size_t i = 0; i < kHop; ++i) {
            // Sliding the sum by one hop drops the oldest 4800 values and adds the next 4800,
            // instead of summing all 19200 again.
            running -= power[(start + i) % frames];
            running += power[(start + kBlock + i) % frames];
        }
    }
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        size_t n = 0;
        for (double b : blocks)
            if (ToLufs(b) > gateLufs) sum += b, ++n;
        // Zero tells the caller that no block passed the gate.
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return kSilentLufs;
    // The second gate depends on the first mean: at -14 LUFS, blocks above -24 are averaged.
    return ToLufs(gatedMean(ToLufs(absolute) - 10));
}

double MonoLoss(const std::vector<float>& stereo) {
    // The mono signal is written to both channels so the same stereo measurement applies.
    // Identical channels give a loss of 0, while exactly opposite ones cancel to the silence
    // floor.
    std::vector<float> mono(stereo.size());
    for (size_t i = 0; i + 1 < stereo.size(); i += 2)
        mono[i] = mono[i + 1] = 0.5f * (stereo[i] + stereo[i + 1]);
    return LoopLoudness(stereo) - LoopLoudness(mono);
}

}  // namespace assetgen
