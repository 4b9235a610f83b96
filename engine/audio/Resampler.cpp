/*
 * Computes each output frame as a weighted sum of the input frames around its position, with
 * weights from a sinc shaped by a Blackman window. The weights are tabulated once per call for 512
 * fractional positions, and the two nearest rows are blended for the exact one. All channels of a
 * frame share the same blended weights.
 */
#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr int kZeroCrossings = 16;  // per side, at the cutoff frequency
constexpr int kPhases = 512;        // kernel tables between two input samples
// A little under the lower Nyquist frequency, so the window's transition band stays below it.
constexpr double kCutoffMargin = 0.95;

double Sinc(double x) {
    // At zero the quotient would be 0/0; its limit is 1.
    if (std::abs(x) < 1e-12) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The window is 1 at the centre (0.42 + 0.5 + 0.08) and falls to 0 at both ends.
double Blackman(double x) {  // x in [-1, 1]
    if (std::abs(x) >= 1.0) return 0.0;
    const double a = std::numbers::pi * (x + 1.0);
    return 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
}

// kernel[p * taps + k]: weight of input sample (floor(x) - half + 1 + k) when x is p/kPhases
// past floor(x).
struct KernelTable {
    int half = 0;
    int taps = 0;
    std::vector<float> weights;

    KernelTable(double cutoff) {
        // A lower cutoff widens the kernel to keep the same number of crossings: 0.95 gives half =
        // 17 and 34 taps, while halving the rate gives 0.475, half = 34 and 68 taps.
        half = static_cast<int>(std::ceil(kZeroCrossings / cutoff));
        taps = 2 * half;
        // The extra row, one whole sample on, lets the last phase blend with Row(p + 1).
        weights.resize(static_cast<size_t>(kPhases + 1) * static_cast<size_t>(taps));
        for (int p = 0; p <= kPhases; ++p) {
            const double frac = static_cast<double>(p) / kPhases;
            for (int k = 0; k < taps; ++k) {
                const double t = (k - half + 1) - frac;
                // The leading cutoff factor keeps the sum of the weights near 1 as the sinc
                // widens, so the level does not depend on the rates.
                weights[static_cast<size_t>(p) * taps + k] =
                    static_cast<float>(cutoff * Sinc(cutoff * t) * Blackman(t / half));
            }
        }
    }
    const float* Row(int p) const { return &weights[static_cast<size_t>(p) * taps]; }
};

}  // namespace

std::vector<float> Resample(const std::vector<float>& in, int channels, int inRate, int outRate) {
    const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
    // Adding half the divisor rounds to nearest: 1000 frames from 44100 to 48000 Hz give 1088.
    const int64_t outFrames = (inFrames * outRate + inRate / 2) / inRate;
    std::vector<float> out(static_cast<size_t>(outFrames) * channels, 0.0f);
    if (inFrames == 0) return out;

    const double step = static_cast<double>(inRate) / outRate;
    const KernelTable table(kCutoffMargin * std::min(1.0, 1.0 / step));
    std::vector<float> weights(table.taps);
    for (int64_t j = 0; j < outFrames; ++j) {
        // Multiplying afresh, rather than adding step each time, keeps rounding errors from
        // building up over a long clip.
        const double x = j * step;
        const int64_t base = static_cast<int64_t>(std::floor(x));
        const double phase = (x - base) * kPhases;
        const int p = std::min(static_cast<int>(phase), kPhases - 1);
        const float w = static_cast<float>(phase - p);
        const float* a = table.Row(p);
        const float* b = table.Row(p + 1);
        for (int k = 0; k < table.taps; ++k) weights[k] = a[k] + (b[k] - a[k]) * w;

        const int64_t first = base - table.half + 1;
        // Taps that fall outside the clip are skipped, which treats the input there as silence.
        // For the first frame with half = 17, first is -16 and the sum starts at tap 16.
        const int kBegin = static_cast<int>(std::max<int64_t>(0, -first));
        const int kEnd = static_cast<int>(std::min<int64_t>(table.taps, inFrames - first));
        for (int c = 0; c < channels; ++c) {
            double acc = 0.0;
            for (int k = kBegin; k < kEnd; ++k) acc += weights[k] * in[(first + k) * channels + c];
            out[j * channels + c] = static_cast<float>(acc);
        }
    }
    return out;
}

}  // namespace engine
