// Keeps the started frame routines and resumes each when its wait is over. Owned by the World.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

struct Clock;

class RoutineScheduler {
  public:
    ~RoutineScheduler();

    // Runs the routine up to its first wait and keeps it if it did not end there.
    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(const RoutineHandle& handle);
    // Stops every routine of an owner; returns how many were stopped.
    int StopAllOf(const void* owner);
    void StopAll();

    // Step 5: resume the routines whose wait is over.
    void ResumeDue(const Clock& clock);
    // Step 9: resume the routines waiting for the end of the frame.
    void ResumeEndOfFrame(const Clock& clock);

    size_t count() const { return entries_.size(); }

    // Called back when a routine of an owner ends by itself, so the owner can keep its count.
    void (*onOwnerRoutineEnded)(const void* owner) = nullptr;

  private:
    static bool IsDue(const RoutineState& s, const Clock& clock);
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> entries_;
    bool walking_ = false;
    size_t finishedCount_ = 0;  // finished entries not yet compacted away
};

}  // namespace engine
