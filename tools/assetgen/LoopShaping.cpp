/*
 * Works on interleaved stereo floats, where frame f sits at indices 2f and 2f+1. The folding step
 * builds a new buffer of exactly one loop, while the filters and the fade change the caller's
 * buffer in place. The two subsonic entry points share one filter routine and differ only in how
 * many times it runs over the sound. The measuring functions return linear values, and BeatGain
 * turns a measured level and peak into one linear factor that the caller has to apply.
 */
#include "LoopShaping.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

std::vector<float> FoldIntoLoop(const std::vector<float>& rendered, int64_t loopFrames, int64_t leadFrames) {
    std::vector<float> loop(static_cast<size_t>(loopFrames) * 2, 0.0f);
    const size_t loopSamples = loop.size();
    // The lead is reduced modulo the loop, so one longer than the loop still lands inside it;
    // loopFrames is the divisor and must be above zero.
    const size_t lead = static_cast<size_t>(leadFrames % loopFrames) * 2;
    // Adding loopSamples before subtracting the lead keeps the unsigned index from going below
    // zero. With 100 loop frames and a lead of 10, sample 0 lands at 180, sample 20 at 0, and
    // sample 220 is added onto 0 again.
    for (size_t i = 0; i < rendered.size(); ++i) loop[(i + loopSamples - lead) % loopSamples] += rendered[i];
    return loop;
}

namespace {

constexpr double kSubsonicHz = 12.0;

// A second-order Butterworth high-pass at 48 kHz, one per channel.
struct HighPass {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    HighPass() {
        const double w = 2 * M_PI * kSubsonicHz / 48000.0, alpha = std::sin(w) / (2 * M_SQRT1_2),
                     c = std::cos(w);
        const double a0 = 1 + alpha;
        // Dividing by a0 here saves Run a division per sample. The three b values sum to zero,
        // which is what blocks a constant offset.
        b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0;
        a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    }
    // z1 and z2 carry the filter's memory from call to call, so samples must arrive in time order
    // and channels must not share an instance.
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

void Filter(std::vector<float>& stereo, int passes) {
    const size_t frames = stereo.size() / 2;
    for (size_t ch = 0; ch < 2; ++ch) {
        HighPass hp;
        // Earlier passes only settle the filter on the loop; the last one is kept.
        for (int pass = 1; pass < passes; ++pass)
            for (size_t f = 0; f < frames; ++f) hp.Run(stereo[2 * f + ch]);
        double sum = 0;
        for (size_t f = 0; f < frames; ++f) {
            stereo[2 * f + ch] = static_cast<float>(hp.Run(stereo[2 * f + ch]));
            sum += stereo[2 * f + ch];
        }
        // Only the loop case removes the leftover mean. A one-shot starts from silence, and
        // shifting it by a constant would put a step at its start.
        if (passes > 1 && frames > 0) {
            const float mean = static_cast<float>(sum / static_cast<double>(frames));
            for (size_t f = 0; f < frames; ++f) stereo[2 * f + ch] -= mean;
        }
    }
}

}  // namespace

void RemoveSubsonicLoop(std::vector<float>& stereo) {
    // Two settling passes, then the one that is written back.
    Filter(stereo, 3);
}
void RemoveSubsonicOnce(std::vector<float>& stereo) {
    Filter(stereo, 1);
}

void FadeOutEnd(std::vector<float>& stereo, int64_t fadeFrames) {
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    // A fade longer than the clip shrinks to the whole clip, which keeps the start index below
    // from going negative.
    fadeFrames = std::min(fadeFrames, frames);
    for (int64_t i = 0; i < fadeFrames; ++i) {
        // Counting from i + 1 makes the last frame exactly silent: four fade frames get gains of
        // about 0.85, 0.5, 0.15 and 0.
        const double t = static_cast<double>(i + 1) / static_cast<double>(fadeFrames);
        const float g = static_cast<float>(0.5 * (1.0 + std::cos(M_PI * t)));
        const size_t f = static_cast<size_t>(frames - fadeFrames + i);
        stereo[2 * f] *= g;
        stereo[2 * f + 1] *= g;
    }
}

double RmsOf(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double ActiveLevelOf(const std::vector<float>& stereo) {
    constexpr size_t kWindow = 2 * 960;
    std::vector<double> windows;
    for (size_t at = 0; at + kWindow <= stereo.size(); at += kWindow) {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
        windows.push_back(std::sqrt(sum / kWindow));
    }
    // A sound shorter than one window has no windows to gate, so its plain RMS stands in.
    if (windows.empty()) return RmsOf(stereo);
    // A tenth in amplitude is 20 dB. The loudest window passes its own gate, so count below is at
    // least one, even for silence, where the gate is 0.
    const double gate = *std::max_element(windows.begin(), windows.end()) * 0.1;
    double sum = 0;
    size_t count = 0;
    for (double w : windows)
        if (w >= gate) sum += w * w, ++count;
    return std::sqrt(sum / static_cast<double>(count));
}

double PeakOf(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

double DbToLinear(double db) {
    return std::pow(10.0, db / 20.0);
}

double BeatGain(double level, double peak, double targetLevelDb, double peakCeilingDb) {
    if (level <= 0 || peak <= 0) return 1;
    // The smaller gain wins. Level 0.05 with a -20 dB target asks for 2, but peak 0.8 under a 0 dB
    // ceiling allows 1.25, so the result is 1.25.
    return std::min(DbToLinear(targetLevelDb) / level, DbToLinear(peakCeilingDb) / peak);
}

}  // namespace assetgen
