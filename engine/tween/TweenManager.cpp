/*
 * Keeps the pool of tweens, chooses which ones move each frame and carries out kills. Allocate
 * puts a new tween in pending_; Flush moves it to active_, which Tick walks, handing progress to
 * RunTopLevel. A kill marks the record dead at once but leaves its index in those lists, so code
 * that walks them must check that an entry is alive and outside any sequence. Slots are recycled
 * by Flush, which CallbackGuard runs when the outermost guarded call ends.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/ValueChannels.h"

namespace engine {

TweenManager::~TweenManager() {
    if (current_ == this) current_ = nullptr;
}

TweenManager::CallbackGuard::~CallbackGuard() {
    // A Kill made from a callback during Tick takes depth_ from 1 to 2 and back, so nothing is
    // recycled until Tick's own guard brings it to 0.
    if (--m_.depth_ == 0) m_.Flush();
}

// Reuses a freed slot or grows both pools together, so that one index serves records_ and extras_.
// Growing may move the records, so take references to them only after this call.
uint32_t TweenManager::Allocate(TweenKind kind) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        extras_.emplace_back();
    }
    TweenRecord& r = records_[i];
    // The generation survives the reset because it tells the new tween apart from handles to the
    // slot's former one.
    uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.kind = kind;
    r.alive = true;
    pending_.push_back(i);
    return i;
}

Tween TweenManager::DelayedCall(double period, std::function<void()> callback, bool ignoreTimeScale) {
    uint32_t i = Allocate(TweenKind::DelayedCall);
    TweenRecord& r = records_[i];
    r.duration = std::max(0.0, period);
    r.realTime = ignoreTimeScale;
    extras_[i].fire = std::move(callback);
    return Tween(this, i, r.generation);
}

template <class T>
Tween TweenManager::MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end,
                                   double duration) {
    if (!get || !set) {
        log::Warning("TWEEN: a value tween needs both a getter and a setter; none was created");
        return {};
    }
    uint32_t i = Allocate(TweenKind::Value);
    TweenRecord& r = records_[i];
    r.duration = std::max(0.0, duration);
    TweenExtras& x = extras_[i];
    x.getValue = [get = std::move(get)](float* c) { tween_detail::Pack(get(), c); };
    x.setValue = [set = std::move(set)](const float* c) { set(tween_detail::Unpack<T>(c)); };
    tween_detail::Pack(end, x.to);
    return Tween(this, i, r.generation);
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end,
                       double duration) {
    return MakeValueTween<float>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration) {
    return MakeValueTween<Vec2>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, double duration) {
    return MakeValueTween<Vec3>(std::move(get), std::move(set), end, duration);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       double duration) {
    return MakeValueTween<Color>(std::move(get), std::move(set), end, duration);
}

Sequence TweenManager::NewSequence() {
    uint32_t i = Allocate(TweenKind::Sequence);
    return Sequence(this, i, records_[i].generation);
}

void TweenManager::Tick(double gameDt, double realDt) {
    CallbackGuard guard(*this);
    Flush();  // brings in tweens created since the last Tick; nothing created from here on runs now
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
        uint32_t i = active_[k];
        const TweenRecord& r = records_[i];
        if (!r.alive || !r.playing || r.parent != tween_detail::kNoIndex) continue;
        double dt = r.realTime ? realDt : gameDt;
        if (!(dt > 0)) continue;
        double position = r.position + dt;
        if (IsWaiting(r, position)) {
            records_[i].position = position;
            if (records_[i].hasUpdate) extras_[i].onUpdate();
            continue;
        }
        RunTopLevel(i, position);
    }
}

// Most delayed calls spend most frames waiting for their next period: nothing to do but OnUpdate.
bool TweenManager::IsWaiting(const TweenRecord& r, double position) {
    // With period 2, no delay and one loop completed, the next firing is due at 4: position 3.9
    // waits, 4.0 goes to RunTopLevel. A call that has not started never counts as waiting, so
    // AdvanceTo handles its delay and start.
    return r.kind == TweenKind::DelayedCall && r.started && position < r.DueTime(r.completedLoops + 1);
}

TweenManager::TweenRecord* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    TweenRecord& r = records_[index];
    // Between a kill and the flush the generation still matches, so alive must be tested as well.
    return r.alive && r.generation == generation ? &r : nullptr;
}

const TweenManager::TweenRecord* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Resolve(index, generation);
}

void TweenManager::Flush() {
    // Dropping callbacks runs their captures' destructors, which may kill more: take the list first.
    std::vector<uint32_t> killed;
    killed.swap(killed_);
    for (uint32_t i : killed) {
        extras_[i] = TweenExtras{};
        ++records_[i].generation;
        free_.push_back(i);
    }
    if (killed_.empty()) killed_.swap(killed);  // keeps the capacity
    killed_.clear();
    if (activeDirty_) {
        // Dead indices must leave active_, or an old entry for a reused slot would make Tick
        // advance the new tween twice.
        std::erase_if(active_, [this](uint32_t i) { return !IsRoot(i); });
        activeDirty_ = false;
    }
    for (uint32_t i : pending_)
        if (IsRoot(i)) active_.push_back(i);
    pending_.clear();
}

bool TweenManager::IsRoot(uint32_t i) const {
    return records_[i].alive && records_[i].parent == tween_detail::kNoIndex;
}

void TweenManager::KillAll(bool complete) {
    KillMatching(nullptr, true, complete);
}

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them.
    return target ? KillMatching(target, false, complete) : 0;
}

int TweenManager::KillMatching(const void* target, bool everyTarget, bool complete) {
    CallbackGuard guard(*this);
    // Only tweens that exist now; those created by the kills' callbacks survive.
    std::vector<uint32_t> victims;
    for (const auto* list : {&active_, &pending_})
        for (uint32_t i : *list)
            if (IsRoot(i) && (everyTarget || records_[i].target == target)) victims.push_back(i);
    int killed = 0;
    for (uint32_t i : victims) {
        if (!IsRoot(i)) continue;  // killed by an earlier victim's callback
        KillByHandle(i, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Count() const {
    int n = 0;
    for (const auto* list : {&active_, &pending_})
        for (uint32_t i : *list) n += IsRoot(i);
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    for (const auto* list : {&active_, &pending_})
        for (uint32_t i : *list)
            if (IsRoot(i) && records_[i].target == target) return true;
    return false;
}

void TweenManager::KillByHandle(uint32_t i, bool complete) {
    CallbackGuard guard(*this);
    if (!IsRoot(i)) return;
    if (complete && !records_[i].finished) Finish(i);
    // Finish normally ends in Complete, which kills the tween itself. This serves the plain kill
    // and one made from the tween's own OnComplete.
    if (Alive(i)) KillRecord(i);
}

void TweenManager::Finish(uint32_t i) {
    TweenRecord& r = records_[i];
    // A forever-looping tween ends with its current loop: with 3 loops completed, loops becomes 4
    // and, at duration 2 with no delay, the end is 8.
    if (r.loops < 0) r.loops = r.completedLoops + 1;
    // When called from a catch-up firing, position may already be past the last due time, and it
    // must not move back.
    double end = std::max(r.DueTime(r.loops), r.position);
    // The old value is restored instead of false, since a callback may finish another tween while
    // this one is still forcing.
    bool wasForcing = forcing_;
    forcing_ = true;
    RunTopLevel(i, end);
    forcing_ = wasForcing;
}

void TweenManager::KillRecord(uint32_t i) {
    TweenRecord& r = records_[i];
    if (!r.alive) return;
    // Cleared before onKill runs, so a kill from inside that callback returns early and onKill is
    // not run twice.
    r.alive = false;
    killed_.push_back(i);
    activeDirty_ = true;
    Invoke(extras_[i].onKill, extras_[i].lateness);
    // Looked up afresh because onKill may have created tweens and moved the records. A sequence's
    // tweens die after it, nested sequences by recursion.
    if (records_[i].kind != TweenKind::Sequence) return;
    for (const tween_detail::SequenceItem& item : extras_[i].sequence.items)
        if (item.tween != tween_detail::kNoIndex) KillRecord(item.tween);
}

bool TweenManager::RootRealTime(uint32_t i) const {
    while (records_[i].parent != tween_detail::kNoIndex) i = records_[i].parent;
    return records_[i].realTime;
}

int KillTweens(const void* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(target, complete) : 0;
}

bool IsTweening(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

}  // namespace engine
