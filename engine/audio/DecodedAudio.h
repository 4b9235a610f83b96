// Samples as a decoder hands them over: interleaved floats in [-1, 1] at the file's own rate and
// channel count, before the clip converts them to the mixer's stereo rate.
#pragma once

#include <vector>

namespace engine {

struct DecodedAudio {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;  // frames * channels

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

}  // namespace engine
