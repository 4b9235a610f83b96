// How a tween moves forward: loops, firings, values and sequence timelines. Every callback may
// create or kill tweens, so records are looked up again by index after each one (the pool may have
// grown) and the walk stops as soon as the tween it serves has died.
#include <algorithm>
#include <cmath>

#include "engine/core/FiringContext.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween_detail::kNoIndex;
using tween_detail::SequenceItem;
using tween_detail::SequenceTimeline;

void TweenManager::RunTopLevel(uint32_t i, double position) {
    bool outerClock = clockRealTime_;
    clockRealTime_ = records_[i].realTime;
    AdvanceTo(i, position, GridOffset(i));
    clockRealTime_ = outerClock;
}

// A tween set to start at its creating firing's due time counts its lateness from there.
double TweenManager::GridOffset(uint32_t i) const {
    const TweenExtras& x = extras_[i];
    return x.gridOffset > 0 && x.gridOffsetRealTime == records_[i].realTime ? x.gridOffset : 0;
}

// extraLateness: how far the frame's real moment is past `position` (a sequence moving its
// contents to an earlier point of the frame), so firings report lateness against the frame.
void TweenManager::AdvanceTo(uint32_t i, double position, double extraLateness) {
    {
        TweenRecord& r = records_[i];
        if (!r.alive || r.finished) return;
        r.position = position;
        if (position < r.delay) return;
    }
    if (!records_[i].started) {
        Start(i);
        if (!Alive(i)) return;
    }
    switch (records_[i].kind) {
        case TweenKind::Value:
            ApplyValue(i);
            if (!Alive(i)) return;
            StepLoops(i, extraLateness);
            break;
        case TweenKind::DelayedCall:
            StepLoops(i, extraLateness);
            break;
        case TweenKind::Sequence:
            StepSequence(i, extraLateness);
            break;
    }
    if (!Alive(i)) return;
    if (records_[i].hasUpdate && extras_[i].onUpdate) extras_[i].onUpdate();
    if (!Alive(i)) return;
    const TweenRecord& r = records_[i];
    if (r.loops >= 0 && r.completedLoops >= r.loops) Complete(i);
}

void TweenManager::Start(uint32_t i) {
    records_[i].started = true;
    TweenExtras& x = extras_[i];
    if (records_[i].kind == TweenKind::Value && !x.explicitFrom) x.getValue(x.from);
    if (records_[i].kind == TweenKind::Sequence) BuildTimeline(i);
}

void TweenManager::StepLoops(uint32_t i, double extraLateness) {
    for (;;) {
        TweenRecord& r = records_[i];
        if (!r.alive || (r.loops >= 0 && r.completedLoops >= r.loops)) return;
        double due = r.DueTime(r.completedLoops + 1);
        if (r.position < due) return;
        double lateness = forcing_ ? 0 : r.position - due + extraLateness;
        // A zero-length loop forever would never catch up; it fires once per frame instead.
        bool oncePerFrame = !(r.duration > 0) && r.loops < 0;
        ++r.completedLoops;
        FireStep(i, lateness);
        if (oncePerFrame) return;
    }
}

void TweenManager::ApplyValue(uint32_t i) {
    const TweenRecord& r = records_[i];
    TweenExtras& x = extras_[i];
    float value[4];
    if (r.loops >= 0 && r.position >= r.DueTime(r.loops)) {
        // The exact end, not an interpolation that rounding could leave a hair short.
        bool endsBackwards = r.loopType == LoopType::Yoyo && r.loops % 2 == 0;
        std::copy_n(endsBackwards ? x.from : x.to, 4, value);
    } else if (!(r.duration > 0)) {
        std::copy_n(x.to, 4, value);
    } else {
        double t = (r.position - r.delay) / r.duration;
        double loop = std::floor(t);
        float progress = std::clamp(static_cast<float>(t - loop), 0.0f, 1.0f);
        if (r.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) != 0) progress = 1 - progress;
        float eased = Evaluate(r.ease, progress);
        for (int c = 0; c < 4; ++c) value[c] = x.from[c] + (x.to[c] - x.from[c]) * eased;
    }
    x.setValue(value);
}

void TweenManager::FireStep(uint32_t i, double lateness) {
    TweenExtras& x = extras_[i];  // deque element: stays put while callbacks create tweens
    x.lateness = lateness;
    FiringContext context{lateness, clockRealTime_};
    FiringContext::Scope scope(context);
    if (records_[i].kind == TweenKind::DelayedCall && x.fire) x.fire();
    if (Alive(i) && x.onStepComplete) x.onStepComplete();
}

void TweenManager::Invoke(const std::function<void()>& fn, double lateness) {
    if (!fn) return;
    FiringContext context{lateness, clockRealTime_};
    FiringContext::Scope scope(context);
    fn();
}

void TweenManager::Complete(uint32_t i) {
    records_[i].finished = true;
    Invoke(extras_[i].onComplete, extras_[i].lateness);
    if (Alive(i) && records_[i].parent == kNoIndex) KillRecord(i);
}

void TweenManager::StepSequence(uint32_t i, double extraLateness) {
    for (;;) {
        const TweenRecord& r = records_[i];
        if (!r.alive || (r.loops >= 0 && r.completedLoops >= r.loops)) return;
        const double length = r.duration;
        const double loopStart = r.DueTime(r.completedLoops);
        const double loopEnd = r.DueTime(r.completedLoops + 1);
        if (r.position < loopEnd) {
            MoveTimeline(i, r.position - loopStart, extraLateness);
            return;
        }
        double lateness = forcing_ ? 0 : r.position - loopEnd + extraLateness;
        MoveTimeline(i, length, lateness);
        if (!Alive(i)) return;
        ++records_[i].completedLoops;
        FireStep(i, lateness);
        if (!Alive(i)) return;
        if (records_[i].loops >= 0 && records_[i].completedLoops >= records_[i].loops) return;
        RewindTimeline(i);
        if (!(length > 0)) return;  // an empty loop forever: once per frame
    }
}

// Moves the sequence's contents to `local` within the current loop, stopping at every event on the
// way so that callbacks and tween ends happen in time order.
void TweenManager::MoveTimeline(uint32_t i, double local, double extraLateness) {
    SequenceTimeline& timeline = extras_[i].sequence;
    while (timeline.nextEvent < timeline.events.size()) {
        const tween_detail::SequenceEvent event = timeline.events[timeline.nextEvent];
        if (event.time > local) break;
        double lateness = forcing_ ? 0 : extraLateness + (local - event.time);
        MoveChildren(i, event.time, lateness, event.item);
        if (!Alive(i)) return;
        ++timeline.nextEvent;
        const SequenceItem& item = timeline.items[event.item];
        if (item.tween == kNoIndex) {
            extras_[i].lateness = lateness;
            Invoke(item.callback, lateness);
            if (!Alive(i)) return;
        }
    }
    MoveChildren(i, local, extraLateness, kNoIndex);
}

// Tweens that start exactly at `local` are only moved if they were added no later than
// `lastItemStartingHere`, so that a callback added before a tween at the same time runs first.
void TweenManager::MoveChildren(uint32_t i, double local, double extraLateness,
                                uint32_t lastItemStartingHere) {
    const std::vector<SequenceItem>& items = extras_[i].sequence.items;
    for (uint32_t n = 0; n < items.size(); ++n) {
        const SequenceItem& item = items[n];
        if (item.tween == kNoIndex || item.start > local) continue;
        if (item.start == local && n > lastItemStartingHere) continue;
        const TweenRecord& child = records_[item.tween];
        if (!child.alive || child.finished) continue;
        // The end is compared in the same terms the event time was computed in, so a tween's end
        // event lands it exactly on its length.
        double end = item.start + item.length;
        double position = local >= end ? item.length : local - item.start;
        if (child.started && child.position == position) continue;
        double surplus = forcing_ || local < end ? 0 : local - end;
        AdvanceTo(item.tween, position, extraLateness + surplus);
        if (!Alive(i)) return;
    }
}

void TweenManager::RewindTimeline(uint32_t i) {
    SequenceTimeline& timeline = extras_[i].sequence;
    timeline.nextEvent = 0;
    // Backwards, so that where two tweens drive one value the earliest one's start wins.
    for (size_t n = timeline.items.size(); n-- > 0;)
        if (timeline.items[n].tween != kNoIndex) Rewind(timeline.items[n].tween);
}

void TweenManager::Rewind(uint32_t i) {
    TweenRecord& r = records_[i];
    if (!r.alive) return;
    bool wasStarted = r.started;
    r.position = 0;
    r.completedLoops = 0;
    r.finished = false;
    if (r.kind == TweenKind::Sequence) RewindTimeline(i);
    if (r.kind == TweenKind::Value && wasStarted) extras_[i].setValue(extras_[i].from);
}

void TweenManager::BuildTimeline(uint32_t i) {
    SequenceTimeline& timeline = extras_[i].sequence;
    timeline.events.clear();
    for (uint32_t n = 0; n < timeline.items.size(); ++n) {
        const SequenceItem& item = timeline.items[n];
        double time = item.tween == kNoIndex ? item.start : item.start + item.length;
        timeline.events.push_back({time, n});
    }
    std::stable_sort(timeline.events.begin(), timeline.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    timeline.nextEvent = 0;
}

}  // namespace engine
