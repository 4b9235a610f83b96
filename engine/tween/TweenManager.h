// Owns and runs every tween, delayed call and sequence of a World. The World calls Tick once per
// frame (step 6 of the frame order); each top-level tween advances with its own clock: game time,
// or real time when it was set to ignore the time scale. At time scale 0 game-time tweens stand
// still and run no callbacks.
//
// Tweens created while Tick runs (from a callback) start at the current time (optionally keeping
// the grid of the firing that made them) and first advance on the next Tick. Killing is safe
// from anywhere, callbacks included: a killed tween is inert at once, and its slot is recycled at a
// fixed point (the end of Tick, or the end of the outermost call made from outside it), never while
// the list is being walked.
//
// Storage is a pool of records with a free list; handles are (index, generation), so a Tick over
// idle tweens touches contiguous memory and allocates nothing.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenManager {
  public:
    TweenManager() = default;
    // Drops every tween without running callbacks: their targets may already be gone.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the free factories (DelayedCall, To, NewSequence) use; set by the World.
    static TweenManager* Current() { return current_; }
    static void SetCurrent(TweenManager* manager) { current_ = manager; }

    // callback fires once per period: once then the call completes, or with SetLoops(n) on each of
    // the n periods (then OnComplete), or forever with SetLoops(-1).
    Tween DelayedCall(double period, std::function<void()> callback, bool ignoreTimeScale = false);

    // From the getter's value at the first update (or SetFrom) to `end` over `duration` seconds.
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, double duration);
    Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration);
    Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, double duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, double duration);

    Sequence NewSequence();

    void Tick(double gameDt, double realDt);

    void KillAll(bool complete = false);
    // Kills every top-level tween with that (non-null) target; returns how many.
    int Kill(const void* target, bool complete = false);
    // Live top-level tweens (those inside sequences are counted through their sequence).
    int Count() const;
    bool IsTweening(const void* target) const;

  private:
    friend class Tween;
    friend class Sequence;
    using TweenRecord = tween_detail::TweenRecord;
    using TweenExtras = tween_detail::TweenExtras;
    using TweenKind = tween_detail::TweenKind;

    // Holds off recycling while callbacks may be on the stack.
    class CallbackGuard {
      public:
        explicit CallbackGuard(TweenManager& m) : m_(m) { ++m_.depth_; }
        ~CallbackGuard();
        CallbackGuard(const CallbackGuard&) = delete;
        CallbackGuard& operator=(const CallbackGuard&) = delete;

      private:
        TweenManager& m_;
    };

    uint32_t Allocate(TweenKind kind);
    template <class T>
    Tween MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end, double duration);
    TweenRecord* Resolve(uint32_t index, uint32_t generation);
    const TweenRecord* Resolve(uint32_t index, uint32_t generation) const;
    static bool IsWaiting(const TweenRecord& r, double position);
    bool Alive(uint32_t i) const { return records_[i].alive; }
    void Flush();

    // Progress, in TweenStepping.cpp.
    void RunTopLevel(uint32_t i, double position);
    double GridOffset(uint32_t i) const;
    void AdvanceTo(uint32_t i, double position, double extraLateness);
    void Start(uint32_t i);
    void StepLoops(uint32_t i, double extraLateness);
    void ApplyValue(uint32_t i);
    void FireStep(uint32_t i, double lateness);
    void Complete(uint32_t i);
    void StepSequence(uint32_t i, double extraLateness);
    void MoveTimeline(uint32_t i, double local, double extraLateness);
    void MoveChildren(uint32_t i, double local, double extraLateness, uint32_t lastItemStartingHere);
    void RewindTimeline(uint32_t i);
    void Rewind(uint32_t i);
    void BuildTimeline(uint32_t i);
    void Invoke(const std::function<void()>& fn, double lateness);

    // Ending.
    int KillMatching(const void* target, bool everyTarget, bool complete);
    void KillByHandle(uint32_t i, bool complete);
    void Finish(uint32_t i);
    void KillRecord(uint32_t i);
    bool IsRoot(uint32_t i) const;
    bool RootRealTime(uint32_t i) const;

    static inline TweenManager* current_ = nullptr;

    std::vector<TweenRecord> records_;
    std::deque<TweenExtras> extras_;  // a deque: callbacks must not move while they run
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;   // top-level tweens in creation order, walked by Tick
    std::vector<uint32_t> pending_;  // created since the last flush
    std::vector<uint32_t> killed_;   // to recycle at the next flush
    int depth_ = 0;
    bool activeDirty_ = false;
    bool clockRealTime_ = false;  // the clock of the top-level tween being advanced
    bool forcing_ = false;        // inside Kill(complete): firings are not late
};

// Free functions on TweenManager::Current(); they do nothing without one.
int KillTweens(const void* target, bool complete = false);
bool IsTweening(const void* target);

}  // namespace engine
