// LoopClock: the stage's loop clock. It keeps one repeating game-time timer per distinct cycle
// length, all on the grid of the boundary they were made at, and the one moment the longest cycle
// last began, from which it publishes the shared phase GeneralVariables::timeBeatPlaying.
//
// "Now" is the due time of the firing being run, if any (FiringContext), so a late frame never
// moves the grid: a timer made in a late firing counts from that firing's due time, and a phase
// read inside one is the phase at its boundary. What a boundary does is the stage's business
// (GameplayMgr::LoopBeatHandle). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/tween/Tween.h"

namespace game {

class LoopClock {
  public:
    // Runs at every firing of cycle length c's timer, inside the firing.
    using Boundary = std::function<void(int32_t c)>;

    // target tags the timers, as the tween library knows its owners.
    // The owner stops the clock before the tween library goes (timers are not killed here).
    LoopClock(const void* target, Boundary onBoundary);
    LoopClock(const LoopClock&) = delete;
    LoopClock& operator=(const LoopClock&) = delete;

    // At least one cycle timer runs.
    bool IsRunning() const { return !timers_.empty(); }
    bool HasCycle(int32_t c) const { return timers_.count(c) != 0; }
    const std::map<int32_t, engine::Tween>& timers() const { return timers_; }

    // A repeating timer of c steps of stepSeconds, due on the boundary being run; nothing for a
    // step that is not positive or a length below 1.
    void AddCycle(int32_t c, float stepSeconds);
    // Stops every cycle timer; the longest length is left as it is.
    void Stop();

    // The longest cycle length that has a timer (or was noted); 1 when the clock restarts.
    int32_t longestCycle() const { return longest_; }
    void NoteCycle(int32_t c);
    void ResetLongest() { longest_ = 1; }

    // The longest cycle begins now: the phase is 0 from here.
    void MarkCycleStart();
    // Game time at which the longest cycle last began.
    double cycleStart() const { return cycleStart_; }
    // timeBeatPlaying = now - cycleStart while a timer runs; untouched while the clock is idle.
    void RefreshPhase() const;

  private:
    static double IdealNow();

    const void* target_;
    Boundary onBoundary_;
    std::map<int32_t, engine::Tween> timers_;
    int32_t longest_ = 1;
    double cycleStart_ = 0;
};

}  // namespace game
