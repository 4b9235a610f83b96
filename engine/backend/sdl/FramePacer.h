// Frame timing of the window loop. The pacer holds frames to a target rate on a fixed schedule
// (frame k may start at start + k / rate), so an early or late frame does not shift the ones after
// it; after a stall longer than a frame it starts a new schedule instead of racing to catch up.
// The measured frame time is clamped, so a stall (a dragged window, a breakpoint) advances the
// game clocks by at most kMaxFrameTime.
#pragma once

namespace engine {

inline constexpr double kMaxFrameTime = 0.1;

// Seconds between two frames as the clocks should see them: never negative, at most `limit`.
double ClampFrameTime(double seconds, double limit = kMaxFrameTime);

class FramePacer {
  public:
    // Frames per second; zero or less: no limit.
    void SetTargetRate(int framesPerSecond);
    double period() const { return period_; }

    // Seconds to wait at `now` before the next frame may start (0 without a limit).
    double WaitTime(double now) const;
    // A frame starts at `now`: schedules the one after it.
    void FrameStarted(double now);

  private:
    double period_ = 0;
    double next_ = 0;
    bool scheduled_ = false;
};

}  // namespace engine
