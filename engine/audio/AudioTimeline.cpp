#include "engine/audio/AudioTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kRateWindowSeconds = 4.0;  // long enough that buffer steps hardly bias the rate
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

void AudioTimeline::Reanchor(double realTime, double sample) {
    anchorTime_ = realTime;
    anchorSample_ = sample;
    smoothedError_ = 0;
}

void AudioTimeline::BeginFrame(double realTime, int64_t rendered) {
    if (!started_) {
        started_ = true;
        Reanchor(realTime, lockstep_ ? 0.0 : static_cast<double>(rendered));
        lastTime_ = rateWindowTime_ = realTime;
        rateWindowRendered_ = rendered;
    }
    if (!lockstep_) {
        const double error = static_cast<double>(rendered) - Predict(realTime);
        if (error > lookAhead_ - buffer_ / 4.0) {
            // The device got ahead of this frame's commands: start again from where it is.
            Reanchor(realTime, static_cast<double>(rendered));
            rateWindowTime_ = realTime;
            rateWindowRendered_ = rendered;
            ++resyncs_;
        } else if (error < -(lookAhead_ + kStallSeconds * rate_)) {
            // The device stalled: keep real time and let it skip the samples it never played.
            skip_ = static_cast<int64_t>(Predict(realTime)) - buffer_;
            rateWindowTime_ = realTime;
            rateWindowRendered_ = *skip_;
            smoothedError_ = 0;
            ++resyncs_;
        } else {
            TrackRate(realTime, rendered);
            SlewDrift(error, realTime - lastTime_);
        }
    }
    lastTime_ = realTime;
    frameExact_ = Predict(realTime) + lookAhead();
    frameSample_ = std::max<int64_t>(frameSample_, std::llround(frameExact_));
}

void AudioTimeline::TrackRate(double realTime, int64_t rendered) {
    const double span = realTime - rateWindowTime_;
    if (span < kRateWindowSeconds) return;
    const double measured = static_cast<double>(rendered - rateWindowRendered_) / (span * rate_);
    if (std::abs(measured - ratio_) > kRateTolerance && std::abs(measured - 1.0) < kMaxRateDeviation) {
        anchorSample_ = Predict(realTime);
        anchorTime_ = realTime;
        ratio_ = measured;
    }
    rateWindowTime_ = realTime;
    rateWindowRendered_ = rendered;
}

void AudioTimeline::SlewDrift(double error, double realDt) {
    smoothedError_ += (error - smoothedError_) * kErrorSmoothing;
    // The device position steps by whole buffers, so an error inside about one buffer is normal.
    const double excess = smoothedError_ - std::clamp(smoothedError_, -buffer_ / 2.0, static_cast<double>(buffer_));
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
