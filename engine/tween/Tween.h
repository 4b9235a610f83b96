// A handle to one tween, delayed call or sequence owned by a TweenManager. Small and copyable, and
// weak: once the tween has died (completed, killed) the handle is inert — setters do nothing,
// IsActive() is false — even if its slot has been reused. A handle must not outlive its manager.
//
// Setters chain and are meant to be called right after creation; delay, loops and duration are
// read when a tween is placed in a sequence, so configure it before placing it.
//
// Each frame a tween runs, in this order: its progress (value set, sequence contents moved, and one
// step firing per loop that ended, in order), then OnUpdate, then — at its end — OnComplete and
// OnKill. Step firings and OnComplete run inside a FiringContext::Scope carrying their lateness.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class TweenManager;
namespace tween_detail {
struct TweenRecord;
struct TweenExtras;
}  // namespace tween_detail

class Tween {
  public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused and not at its end
    // Seconds run since the delay ended: over every loop, or within the current loop.
    double Elapsed(bool includeLoops = true) const;
    // All loops (infinity for a forever-looping one), or one loop.
    double Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    // How far past its due time the current (or latest) firing is, on the tween's own clock.
    double Lateness() const;
    const void* Target() const;

    // loops: the number of loops, -1 for forever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    // true: runs on real time, ignoring the time scale.
    Tween& SetUpdate(bool realTime);
    // Created inside a firing, the tween starts at that firing's due time as far as its grid goes:
    // every firing of it is reported late by the creating firing's lateness too (Lateness and
    // FiringContext), so what it starts lands on the grid of the firing that made it. It still
    // fires a whole period after the frame it was made in, never sooner, so a very late creator
    // makes no burst of catch-up firings. No effect outside a firing, for a tween of the other
    // clock (real or game time), or inside a sequence.
    Tween& SetStartAtFiringTime();
    Tween& SetTarget(const void* target);
    // Value tweens start from the value read at their first update unless given a start.
    Tween& SetFrom(float from);
    Tween& SetFrom(Vec2 from);
    Tween& SetFrom(Vec3 from);
    Tween& SetFrom(Color from);

    // Replacing a callback from inside that same callback is not supported.
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // complete: jump to the end of the last loop first — for a forever-looping tween, the end of
    // the loop it is in — running every firing, step and sequence callback passed on the way (with
    // lateness 0), landing on the exact end value, then OnComplete. OnKill runs either way.
    // Tweens inside a sequence are controlled through their sequence and ignore this.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    // Null once the tween has died.
    tween_detail::TweenRecord* Record() const;
    tween_detail::TweenExtras* Extras() const;

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
