// The tween manager's storage, not for game code. Every tween (delayed call, value tween, sequence)
// is one TweenRecord in a contiguous pool, addressed by index and made safe to address through a
// generation count. What the per-frame walk reads is kept in the record; callbacks, values and
// sequence timelines live in a parallel TweenExtras so that the walk stays in cache.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine::tween_detail {

inline constexpr uint32_t kNoIndex = UINT32_MAX;

enum class TweenKind : uint8_t { DelayedCall, Value, Sequence };

// Positions are seconds on the tween's own clock since it was created (for a tween inside a
// sequence: since the sequence reached its place), delay included. Loop k ends at
// delay + duration * k, computed by multiplication so that long-running loops never drift.
struct TweenRecord {
    double position = 0;
    double delay = 0;
    double duration = 0;  // one loop
    const void* target = nullptr;
    int32_t loops = 1;  // -1: forever
    int32_t completedLoops = 0;
    uint32_t generation = 0;
    uint32_t parent = kNoIndex;  // the sequence that owns it
    TweenKind kind = TweenKind::DelayedCall;
    // The ease most authored motion was tuned with; set Linear explicitly for constant speed.
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool alive = false;
    bool playing = true;
    bool started = false;   // past its delay: start value captured, timeline frozen
    bool finished = false;  // reached its end (a sequence child stays alive until its sequence dies)
    bool realTime = false;
    bool hasUpdate = false;

    double DueTime(int32_t loop) const { return delay + duration * loop; }
};

struct SequenceItem {
    double start = 0;
    double length = 0;          // the tween's delay and all its loops
    uint32_t tween = kNoIndex;  // kNoIndex: a callback
    std::function<void()> callback;
};

// A point of a sequence's loop where something must happen in order: a callback fires or a tween
// reaches its end.
struct SequenceEvent {
    double time = 0;
    uint32_t item = 0;
};

struct SequenceTimeline {
    std::vector<SequenceItem> items;
    std::vector<SequenceEvent> events;  // sorted by time, built when the sequence starts
    size_t nextEvent = 0;               // first event not yet passed in the current loop
    double lastStart = 0;               // where Join places its tween
};

struct TweenExtras {
    std::function<void()> fire;  // a delayed call's callback, once per period
    std::function<void()> onUpdate, onStepComplete, onComplete, onKill;
    std::function<void(float*)> getValue;
    std::function<void(const float*)> setValue;
    float from[4] = {};
    float to[4] = {};
    bool explicitFrom = false;
    double lateness = 0;  // of the latest firing
    // SetStartAtFiringTime: how far the creating firing was past its due time, and on which
    // clock; added to the lateness of every firing of this tween.
    double gridOffset = 0;
    bool gridOffsetRealTime = false;
    SequenceTimeline sequence;
};

}  // namespace engine::tween_detail
