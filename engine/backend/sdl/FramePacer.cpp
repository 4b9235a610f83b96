/*
 * Keeps the time at which the next frame is due: WaitTime measures the distance to it, and
 * FrameStarted moves it on by one period.
 */
#include "engine/backend/sdl/FramePacer.h"

#include <algorithm>

namespace engine {

double ClampFrameTime(double seconds, double limit) {
    return std::clamp(seconds, 0.0, limit);
}

void FramePacer::SetTargetRate(int framesPerSecond) {
    const double period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    // Setting the same rate again, as the window loop does before each frame, keeps the schedule.
    if (period != period_) scheduled_ = false;
    period_ = period;
}

double FramePacer::WaitTime(double now) const {
    if (period_ <= 0 || !scheduled_) return 0;
    return std::max(0.0, next_ - now);
}

void FramePacer::FrameStarted(double now) {
    if (period_ <= 0) return;
    // With a period of 0.02 and a frame due at 1.00, a start at 1.01 schedules 1.02, but one at
    // 1.03 restarts at 1.05.
    if (!scheduled_ || now - next_ >= period_) {
        next_ = now + period_;
        scheduled_ = true;
        return;
    }
    next_ += period_;
}

}  // namespace engine
