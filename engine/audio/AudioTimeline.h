// Maps each frame's time to the sample on the audio timeline that its commands target, so that
// every command of one frame lands on one output sample.
//
// Lockstep (headless, or no device): the frame at real time t is sample (t - t0) * rate, exactly;
// the main thread renders up to it at the end of the frame, so nothing is ever late.
//
// Device: the frame's sample is the device position predicted from real time plus a fixed
// look-ahead, so the commands reach the audio thread before their sample is rendered. The
// prediction follows the device only where it must: its rate is re-measured when it differs from
// the nominal one by more than 0.2 % (SDL's dummy driver runs about 5 % fast), a drift of more
// than a buffer is slewed out slowly, and a device that jumps ahead or stalls is re-synchronised
// at once (a stalled one is asked to skip ahead, so time keeps going). Within those bounds the
// frame samples follow real time exactly and beats placed from it keep their grid.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class AudioTimeline {
  public:
    // lookAhead is ignored in lockstep.
    AudioTimeline(int sampleRate, int bufferFrames, int lookAheadFrames, bool lockstep);

    // `rendered` is the device's renderedFrames(); ignored in lockstep.
    void BeginFrame(double realTime, int64_t rendered);

    // The frame's target sample: never decreases from one frame to the next.
    int64_t frameSample() const { return frameSample_; }
    double frameSampleExact() const { return frameExact_; }
    // The sample `realSeconds` before the frame's one (a start placed back onto its grid).
    int64_t SampleBefore(double realSeconds) const;

    // Set when the device stalled: the renderer should skip to this sample.
    std::optional<int64_t> TakeSkipRequest();

    bool lockstep() const { return lockstep_; }
    int lookAhead() const { return lockstep_ ? 0 : lookAhead_; }
    double rateRatio() const { return ratio_; }
    int resyncCount() const { return resyncs_; }

  private:
    double Predict(double realTime) const;
    double AnchorFor(int64_t rendered) const;
    void Reanchor(double realTime, double sample);
    void TrackRate(double realTime, int64_t rendered);
    void SlewDrift(double error, double realDt);

    int rate_;
    int buffer_;
    int lookAhead_;
    bool lockstep_;
    bool started_ = false;
    double anchorTime_ = 0;
    double anchorSample_ = 0;
    double ratio_ = 1.0;
    double smoothedError_ = 0;
    double lastTime_ = 0;
    double rateWindowTime_ = 0;
    int64_t rateWindowRendered_ = 0;
    int rateWindowResyncs_ = 0;
    double frameExact_ = 0;
    int64_t frameSample_ = 0;
    std::optional<int64_t> skip_;
    int resyncs_ = 0;
};

}  // namespace engine
