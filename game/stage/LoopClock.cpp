/*
 * Runs one repeating timer per cycle length and publishes how far the longest cycle has advanced.
 * MarkCycleStart fixes the zero point and each timer update recomputes the phase from it; Stop
 * ends the timers but keeps the zero point and the longest length.
 */
#include "game/stage/LoopClock.h"

#include <algorithm>
#include <utility>

#include "engine/core/FiringContext.h"
#include "engine/core/Time.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/GeneralVariables.h"

namespace game {

LoopClock::LoopClock(const void* target, Boundary onBoundary)
    : target_(target), onBoundary_(std::move(onBoundary)) {}

// Takes the lateness off the frame time: a firing due at 8.00 but run at 8.03 reads 8.00. The
// lateness of a real-time firing is ignored.
double LoopClock::IdealNow() {
    const engine::FiringContext* firing = engine::FiringContext::Current();
    const double lateness = firing && !firing->realTime ? firing->lateness : 0.0;
    return engine::Time::timeAsDouble() - lateness;
}

void LoopClock::AddCycle(int32_t c, float stepSeconds) {
    if (!(stepSeconds > 0) || c < 1) return;
    timers_[c] = engine::DelayedCall(static_cast<double>(stepSeconds) * c, [this, c] { onBoundary_(c); })
                     .SetLoops(-1)
                     .SetTarget(target_)
                     .SetStartAtFiringTime()
                     .OnUpdate([this] { RefreshPhase(); });
    NoteCycle(c);
}

void LoopClock::Stop() {
    for (auto& [c, timer] : timers_) timer.Kill();
    timers_.clear();
}

void LoopClock::NoteCycle(int32_t c) {
    longest_ = std::max(longest_, c);
}

void LoopClock::MarkCycleStart() {
    GeneralVariables::timeBeatPlaying = 0;
    cycleStart_ = IdealNow();
}

void LoopClock::RefreshPhase() const {
    if (!IsRunning()) return;
    GeneralVariables::timeBeatPlaying = static_cast<float>(IdealNow() - cycleStart_);
}

}  // namespace game
