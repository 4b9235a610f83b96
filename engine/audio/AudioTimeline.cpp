#include "engine/audio/AudioTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kRateWindowSeconds = 4.0;       // long enough that buffer steps hardly bias the rate
constexpr double kQuickRateWindowSeconds = 1.0;  // after a re-synchronisation: a rough rate soon
constexpr double kRateTolerance = 0.002;
constexpr double kMaxRateDeviation = 0.25;  // beyond this a measurement is a hiccup, not a rate
constexpr double kErrorSmoothing = 0.05;    // per frame
constexpr double kMaxSlew = 0.002;          // of each frame's samples
constexpr double kStallSeconds = 0.2;

}  // namespace

AudioTimeline::AudioTimeline(int sampleRate, int bufferFrames, int lookAheadFrames, bool lockstep)
    : rate_(sampleRate), buffer_(bufferFrames), lookAhead_(lookAheadFrames), lockstep_(lockstep) {}

double AudioTimeline::Predict(double realTime) const {
    return anchorSample_ + (realTime - anchorTime_) * rate_ * ratio_;
}

// The device's count runs up to one buffer ahead of what it needs (it renders whole buffers), so
// the prediction is anchored half a buffer above it: the device then stays within a buffer of the
// prediction either way, and a frame's commands reach it before it renders their sample.
double AudioTimeline::AnchorFor(int64_t rendered) const {
    return static_cast<double>(rendered) + buffer_ / 2.0;
}

void AudioTimeline::Reanchor(double realTime, double sample) {
    anchorTime_ = realTime;
    anchorSample_ = sample;
    smoothedError_ = 0;
}

void AudioTimeline::BeginFrame(double realTime, int64_t rendered) {
    if (!started_) {
        started_ = true;
        Reanchor(realTime, lockstep_ ? 0.0 : AnchorFor(rendered));
        lastTime_ = rateWindowTime_ = realTime;
        rateWindowRendered_ = rendered;
    }
    if (!lockstep_) {
        const double error = static_cast<double>(rendered) - Predict(realTime);
        if (error > lookAhead_ - buffer_) {
            // The device got ahead of this frame's commands: start again from where it is. Its
            // rate window keeps going: the device's own count is still true.
            Reanchor(realTime, AnchorFor(rendered));
            ++resyncs_;
        } else if (error < -(lookAhead_ + kStallSeconds * rate_)) {
            // The device stalled: keep real time and let it skip the samples it never played.
            skip_ = static_cast<int64_t>(Predict(realTime)) - buffer_;
            rateWindowTime_ = realTime;
            rateWindowRendered_ = *skip_;
            smoothedError_ = 0;
            rateWindowResyncs_ = ++resyncs_;
        } else {
            SlewDrift(error, realTime - lastTime_);
            TrackRate(realTime, rendered);
        }
    }
    lastTime_ = realTime;
    frameExact_ = Predict(realTime) + lookAhead();
    frameSample_ = std::max<int64_t>(frameSample_, std::llround(frameExact_));
}

void AudioTimeline::TrackRate(double realTime, int64_t rendered) {
    const double span = realTime - rateWindowTime_;
    if (span < (resyncs_ > rateWindowResyncs_ ? kQuickRateWindowSeconds : kRateWindowSeconds)) return;
    const double measured = static_cast<double>(rendered - rateWindowRendered_) / (span * rate_);
    if (std::abs(measured - ratio_) > kRateTolerance && std::abs(measured - 1.0) < kMaxRateDeviation) {
        // A new rate: also catch up with the device at once rather than slewing for a minute.
        const double error = static_cast<double>(rendered) - Predict(realTime);
        Reanchor(realTime, std::abs(error) > buffer_ ? AnchorFor(rendered) : Predict(realTime));
        ratio_ = measured;
    }
    rateWindowTime_ = realTime;
    rateWindowRendered_ = rendered;
    rateWindowResyncs_ = resyncs_;
}

void AudioTimeline::SlewDrift(double error, double realDt) {
    smoothedError_ += (error - smoothedError_) * kErrorSmoothing;
    // Anchored as AnchorFor says, the device's count averages between one buffer below the
    // prediction and level with it; a quarter buffer either side of that is still safe.
    const double excess = smoothedError_ - std::clamp(smoothedError_, -1.25 * buffer_, 0.25 * buffer_);
    if (excess == 0) return;
    const double limit = kMaxSlew * std::max(realDt, 0.0) * rate_;
    anchorSample_ += std::clamp(excess * kErrorSmoothing, -limit, limit);
}

int64_t AudioTimeline::SampleBefore(double realSeconds) const {
    return static_cast<int64_t>(std::llround(frameExact_ - realSeconds * rate_ * ratio_));
}

std::optional<int64_t> AudioTimeline::TakeSkipRequest() {
    std::optional<int64_t> s = skip_;
    skip_.reset();
    return s;
}

}  // namespace engine
