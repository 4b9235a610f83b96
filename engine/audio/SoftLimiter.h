// The master bus limiter. Below -3 dBFS it does nothing at all (the same bits come out), so a
// single source at a normal level is untouched; above, a stereo-linked peak envelope with instant
// attack and a 50 ms release drives a tanh knee that approaches but never passes full scale.
// No look-ahead, so it adds no latency.
#pragma once

namespace engine {

class SoftLimiter {
  public:
    explicit SoftLimiter(int sampleRate);

    // Interleaved stereo, in place.
    void Process(float* interleaved, int frames);

    static constexpr float kThreshold = 0.70794578f;  // -3 dBFS

    // Output level for an envelope level above the threshold.
    static float Knee(float level);

  private:
    float envelope_ = 0.0f;
    float release_;
};

}  // namespace engine
