// A handle to a sequence: a timeline of tweens, intervals and callbacks played as one tween.
// A tween placed in a sequence is owned by it: the manager no longer ticks it on its own, its
// handle's Kill/Pause are ignored, and it dies with the sequence. Items can be added until the
// sequence starts (its first update past its delay); after that its timeline is frozen.
//
// Callbacks placed at a time fire exactly once each loop, when the sequence passes that time, in
// time order (items at the same time in the order they were added), even when one frame spans
// many of them; tweens that end before a callback's time have reached their end value by then.
// A sequence that loops (Restart) puts its tweens back to their start values at each new loop.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
  public:
    Sequence() = default;

    // At the end of the sequence as built so far.
    Sequence& Append(Tween tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    // At the same start as the item added last.
    Sequence& Join(Tween tween);
    // At an absolute time of the sequence's loop.
    Sequence& Insert(double time, Tween tween);
    Sequence& InsertCallback(double time, std::function<void()> fn);
    // At the start, pushing everything already there later by the tween's length / the interval.
    Sequence& Prepend(Tween tween);
    Sequence& PrependInterval(double seconds);

    // The chainable setters of Tween, typed for sequences.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    Sequence& SetDelay(double seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetUpdate(bool realTime) { return Self(Tween::SetUpdate(realTime)); }
    Sequence& SetTarget(const void* target) { return Self(Tween::SetTarget(target)); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnStepComplete(std::function<void()> fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) { return Self(Tween::OnComplete(std::move(fn))); }
    Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

  private:
    friend class TweenManager;
    Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : Tween(manager, index, generation) {}
    Sequence& Self(Tween&) { return *this; }
    Sequence& Place(double start, Tween tween);
    Sequence& PlaceCallback(double start, std::function<void()> fn);
};

// An empty sequence on TweenManager::Current().
Sequence NewSequence();

}  // namespace engine
