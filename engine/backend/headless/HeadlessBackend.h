// The headless back end: a virtual clock that moves only when asked, in frames of a fixed real-time
// step. Drawing and audio of a headless run hook into the World's frame like any other system.
#pragma once

#include "engine/app/Runtime.h"

namespace engine {

class HeadlessBackend {
  public:
    HeadlessBackend(Runtime& runtime, double dt) : runtime_(runtime), dt_(dt) {}

    double dt() const { return dt_; }
    void RunFrames(int n);
    // Runs frames until `seconds` more of real time have passed since the last target; returns the
    // frames run. Targets add up, so repeated small advances never drift from the total asked.
    int Advance(double seconds);

  private:
    Runtime& runtime_;
    double dt_;
    double target_ = 0;
};

}  // namespace engine
