/*
 * Builds a sequence's timeline by adding items to the manager's side data and stretching the
 * duration in the sequence's record. Tweens go through Place() and callbacks through
 * PlaceCallback(), while intervals only move times. Each addition also records lastStart, which
 * Join() reads. Calls on a dead handle change nothing and still return the handle, so chains keep
 * working.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween_detail::kNoIndex;
using tween_detail::SequenceItem;
using tween_detail::TweenRecord;

namespace {

// Items can only go into a sequence that has not started and is not itself inside another
// (whose timeline already holds its length).
TweenRecord* EditableSequence(TweenRecord* r) {
    // A dead handle is passed over without a warning.
    if (!r) return nullptr;
    if (r->started || r->parent != kNoIndex) {
        log::Warning(
            "TWEEN: a sequence can only be built before it starts and before it is nested; item ignored");
        return nullptr;
    }
    return r;
}

}  // namespace

Sequence& Sequence::Place(double start, Tween tween) {
    TweenRecord* seq = EditableSequence(Record());
    TweenRecord* child = tween.Record();
    if (!seq) return *this;
    // Refusing itself here, and nested sequences in EditableSequence(), keeps a sequence from
    // ending up inside itself.
    if (!child || tween.manager_ != manager_ || tween.index_ == index_ || child->parent != kNoIndex ||
        child->started || child->position > 0) {
        log::Warning(
            "TWEEN: only a live tween of the same manager that has not run yet and is in no sequence "
            "can be placed in a sequence; item ignored");
        return *this;
    }
    // An endless child would have no finite length to put on the timeline.
    if (child->loops < 0) {
        log::Warning("TWEEN: a forever-looping tween plays one loop inside a sequence");
        child->loops = 1;
    }
    child->parent = index_;
    manager_->activeDirty_ = true;
    SequenceItem item;
    item.start = start;
    item.length = child->DueTime(child->loops);
    item.tween = tween.index_;
    // An item inside the present span leaves the length alone: 1 second placed at 0.5 in a
    // 2-second sequence keeps it at 2.
    seq->duration = std::max(seq->duration, item.start + item.length);
    auto& timeline = manager_->extras_[index_].sequence;
    timeline.items.push_back(std::move(item));
    timeline.lastStart = start;
    return *this;
}

// An empty function is ignored silently.
Sequence& Sequence::PlaceCallback(double start, std::function<void()> fn) {
    TweenRecord* seq = EditableSequence(Record());
    if (!seq || !fn) return *this;
    SequenceItem item;
    item.start = start;
    item.callback = std::move(fn);
    seq->duration = std::max(seq->duration, start);
    auto& timeline = manager_->extras_[index_].sequence;
    timeline.items.push_back(std::move(item));
    timeline.lastStart = start;
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    const TweenRecord* seq = Record();
    return seq ? Place(seq->duration, tween) : *this;
}

// Adds no item, only time. lastStart becomes the start of the gap, so a following Join() plays
// during it; a negative interval counts as 0.
Sequence& Sequence::AppendInterval(double seconds) {
    TweenRecord* seq = EditableSequence(Record());
    if (!seq) return *this;
    manager_->extras_[index_].sequence.lastStart = seq->duration;
    seq->duration += std::max(0.0, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    const TweenRecord* seq = Record();
    return seq ? PlaceCallback(seq->duration, std::move(fn)) : *this;
}

// Before anything is added, lastStart is whatever the sequence's side data began with.
Sequence& Sequence::Join(Tween tween) {
    return Record() ? Place(manager_->extras_[index_].sequence.lastStart, tween) : *this;
}

Sequence& Sequence::Insert(double time, Tween tween) {
    return Place(std::max(0.0, time), tween);
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> fn) {
    return PlaceCallback(std::max(0.0, time), std::move(fn));
}

// Place() does the checking, and an unchanged item count shows that it refused. Prepending 1
// second to a 2-second sequence moves the old items 1 second later and makes the duration 3.
Sequence& Sequence::Prepend(Tween tween) {
    const TweenRecord* seq = Record();
    if (!seq) return *this;
    const double oldDuration = seq->duration;
    auto& items = manager_->extras_[index_].sequence.items;
    const size_t before = items.size();
    Place(0, tween);
    if (items.size() == before) return *this;  // refused
    // Everything already there moves later by the new tween's length; the new one goes first.
    const double length = items.back().length;
    for (size_t n = 0; n < before; ++n) items[n].start += length;
    // Brings the new item from the back to the front and keeps the others in order.
    std::rotate(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(before), items.end());
    // Place() only took the maximum of the two lengths, so the sum is set from the saved duration.
    Record()->duration = oldDuration + length;
    manager_->extras_[index_].sequence.lastStart = 0;
    return *this;
}

// Shifts the items without adding one; a Join() right after starts at 0, alongside the interval.
Sequence& Sequence::PrependInterval(double seconds) {
    TweenRecord* seq = EditableSequence(Record());
    if (!seq) return *this;
    double shift = std::max(0.0, seconds);
    for (SequenceItem& item : manager_->extras_[index_].sequence.items) item.start += shift;
    seq->duration += shift;
    manager_->extras_[index_].sequence.lastStart = 0;
    return *this;
}

Sequence NewSequence() {
    TweenManager* m = TweenManager::Current();
    return m ? m->NewSequence() : Sequence();
}

}  // namespace engine
