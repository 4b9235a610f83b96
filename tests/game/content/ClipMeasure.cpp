/*
 * Measures decoded stereo clips and sums of them. MeasureSeam, Peak, Rms and ActiveLevel look at
 * one signal and give linear values, which ToDb converts for comparison with limits.
 * WorstPeakOfAny and MixFromStart combine several beats on one timeline, where each beat repeats
 * with its own cycle length. Samples are interleaved, left at 2 * frame and right at 2 * frame +
 * 1. The functions keep no state between calls.
 */
#include "game/content/ClipMeasure.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace game::content {

SeamMeasure MeasureSeam(const engine::AudioClip& clip) {
    SeamMeasure m;
    const int64_t n = clip.samples();
    const std::vector<float> samples = clip.ToFloats();
    const float* x = samples.data();
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<double> steps;
        steps.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i + 1 < n; ++i) steps.push_back(std::fabs(x[2 * (i + 1) + ch] - x[2 * i + ch]));
        // Index of the 99th percentile: 48000 frames give 47999 steps and index 47519. nth_element
        // puts the right value there without a full sort. The clip needs at least two frames, or
        // there is no step to pick.
        const size_t at = steps.size() * 99 / 100;
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
        m.typicalStep = std::max(m.typicalStep, steps[at]);
        m.seamJump = std::max(m.seamJump, static_cast<double>(std::fabs(x[ch] - x[2 * (n - 1) + ch])));
    }
    return m;
}

double Peak(const std::vector<float>& samples) {
    double p = 0;
    for (float s : samples) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

double Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

double ActiveLevel(const std::vector<float>& stereo) {
    // 960 frames of two channels, 20 ms at 48 kHz. A remainder shorter than a window is ignored,
    // and a signal without one full window falls back to its plain RMS.
    constexpr size_t kWindow = 2 * 960;
    std::vector<double> squares;
    for (size_t at = 0; at + kWindow <= stereo.size(); at += kWindow) {
        double sum = 0;
        for (size_t i = at; i < at + kWindow; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
        squares.push_back(sum / kWindow);
    }
    if (squares.empty()) return Rms(stereo);
    // The values are mean squares, so 20 dB is a factor of 0.01. The loudest window passes its own
    // gate, so count is at least 1, even in silence.
    const double gate = *std::max_element(squares.begin(), squares.end()) * 0.01;
    double sum = 0;
    size_t count = 0;
    for (double sq : squares)
        if (sq >= gate) sum += sq, ++count;
    return std::sqrt(sum / static_cast<double>(count));
}

double ToDb(double linear) {
    // The floor keeps the logarithm finite: silence gives -240 dB.
    return 20 * std::log10(std::max(linear, 1e-12));
}

double WorstPeakOfAny(const std::vector<StageBeat>& beats, size_t count, int64_t frames) {
    double worst = 0;
    std::vector<double> up(beats.size()), down(beats.size());
    for (int64_t t = 0; t < frames; ++t) {
        for (int ch = 0; ch < 2; ++ch) {
            for (size_t b = 0; b < beats.size(); ++b) {
                const int64_t at = t % beats[b].cycleFrames;
                // Starting from 0 lets a beat add nothing on a side where its clips have no value.
                double hi = 0, lo = 0;
                for (const engine::AudioClipPtr& clip : beats[b].clips) {
                    const float s = clip->at(2 * at + ch);
                    hi = std::max(hi, static_cast<double>(s));
                    lo = std::min(lo, static_cast<double>(s));
                }
                up[b] = hi;
                down[b] = -lo;
            }
            for (std::vector<double>* side : {&up, &down}) {
                // Requires count to be no more than the number of beats. Reordering is harmless,
                // as both lists are refilled for the next channel. With values 0.3, 0.1 and 0.2
                // and a count of 2, the sum is 0.5.
                std::partial_sort(side->begin(), side->begin() + static_cast<std::ptrdiff_t>(count),
                                  side->end(), std::greater<>());
                double sum = 0;
                for (size_t i = 0; i < count; ++i) sum += (*side)[i];
                worst = std::max(worst, sum);
            }
        }
    }
    return worst;
}

std::vector<float> MixFromStart(const std::vector<StageBeat>& beats, int64_t frames) {
    std::vector<float> mix(static_cast<size_t>(frames) * 2, 0.0f);
    for (const StageBeat& beat : beats) {
        for (int64_t t = 0; t < frames; ++t) {
            const int64_t cycle = t / beat.cycleFrames;
            // The clips take turns by cycle: with four clips, cycle 5 plays clip 1.
            const engine::AudioClip& clip = *beat.clips[static_cast<size_t>(cycle) % beat.clips.size()];
            const int64_t at = t % beat.cycleFrames;
            // Sums are not clamped, so Peak can see a mix that goes over full scale.
            mix[2 * t] += clip.at(2 * at);
            mix[2 * t + 1] += clip.at(2 * at + 1);
        }
    }
    return mix;
}

}  // namespace game::content
