/*
 * Splits the clips into mid and side, compares their loudness as power, and when the side is too
 * strong scales it by one factor shared by all clips, so the image does not jump between them.
 */
#include "StereoWidth.h"

#include <cmath>

#include "Loudness.h"

namespace assetgen {
namespace {

std::vector<float> Part(const std::vector<std::vector<float>>& clips, float sideSign) {
    std::vector<float> out;
    for (const auto& c : clips)
        for (size_t i = 0; i + 1 < c.size(); i += 2) {
            const float part = 0.5f * (c[i] + sideSign * c[i + 1]);
            out.push_back(part);
            // The right channel gets the side inverted, so the mid and side parts add up to the
            // original stereo.
            out.push_back(sideSign > 0 ? part : -part);
        }
    return out;
}

}  // namespace

double NarrowForMono(std::vector<std::vector<float>>& clips, double maxLossDb) {
    // Loudness adds as power: stereo = mid + side, mono keeps the mid alone.
    const double mid = std::pow(10.0, LoopLoudness(Part(clips, 1.0f)) / 10);
    const double side = std::pow(10.0, LoopLoudness(Part(clips, -1.0f)) / 10);
    if (side <= 0 || mid <= 0) return 1;
    const double allowed = (std::pow(10.0, maxLossDb / 10) - 1) * mid;
    if (side <= allowed) return 1;
    // Power goes with the square of amplitude, hence the root: at 1.2 dB the side may hold 0.318
    // of the mid's power, so equal powers give a width of about 0.56.
    const float width = static_cast<float>(std::sqrt(allowed / side));
    for (auto& c : clips)
        for (size_t i = 0; i + 1 < c.size(); i += 2) {
            const float m = 0.5f * (c[i] + c[i + 1]), s = 0.5f * (c[i] - c[i + 1]) * width;
            c[i] = m + s;
            c[i + 1] = m - s;
        }
    return width;
}

}  // namespace assetgen
