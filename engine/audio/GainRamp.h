// A bus gain that glides to each new value over a few milliseconds instead of stepping, so level
// changes do not click. Lands exactly on its target, so a group set to silence ends at exact zero.
#pragma once

namespace engine {

class GainRamp {
  public:
    explicit GainRamp(float gain = 1.0f) : current_(gain), target_(gain) {}

    void SetTarget(float gain, int rampFrames) {
        target_ = gain;
        remaining_ = rampFrames > 0 ? rampFrames : 0;
        step_ = remaining_ > 0 ? (target_ - current_) / remaining_ : 0.0f;
        if (remaining_ == 0) current_ = target_;
    }

    bool steady() const { return remaining_ == 0; }
    float current() const { return current_; }

    // dst[i] += src[i] * gain over `frames` interleaved stereo frames.
    void AccumulateInto(float* dst, const float* src, int frames) {
        int i = 0;
        for (; i < frames && remaining_ > 0; ++i, --remaining_) {
            current_ += step_;
            if (remaining_ == 1) current_ = target_;
            dst[2 * i] += src[2 * i] * current_;
            dst[2 * i + 1] += src[2 * i + 1] * current_;
        }
        const float g = current_;
        if (g == 0.0f) return;  // silent: nothing to add
        for (int k = 2 * i; k < 2 * frames; ++k) dst[k] += src[k] * g;
    }

  private:
    float current_;
    float target_;
    float step_ = 0.0f;
    int remaining_ = 0;
};

}  // namespace engine
