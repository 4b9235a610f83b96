/*
 * Turns a handle into reads and writes on its manager's storage. Calls look the record up by index
 * and generation; when that yields null, getters return zero, false or null and setters change
 * nothing but still return the handle, so a chain keeps working on a dead tween. Setters only
 * store settings, which the manager reads as it advances the tween. Loops and delay are refused
 * once a sequence holds it, because its place there was worked out from them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/FiringContext.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueChannels.h"

namespace engine {

using tween_detail::kNoIndex;
using tween_detail::TweenExtras;
using tween_detail::TweenKind;
using tween_detail::TweenRecord;

// The pointer leads into a vector that may reallocate when a tween is created, so look it up again
// after running a callback instead of keeping it.
TweenRecord* Tween::Record() const {
    return manager_ ? manager_->Resolve(index_, generation_) : nullptr;
}

TweenExtras* Tween::Extras() const {
    return Record() ? &manager_->extras_[index_] : nullptr;
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = Record();
    return r && r->playing && !r->finished;
}

double Tween::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0;
    if (includeLoops) return std::max(0.0, r->position - r->delay);
    if (r->finished) return r->duration;
    // With delay 1, duration 2 and two loops completed at position 5.5, the current loop began at
    // 1 + 2 * 2 = 5, so this gives 0.5. During the delay the clamp gives 0.
    return std::clamp(r->position - r->DueTime(r->completedLoops), 0.0, r->duration);
}

double Tween::Duration(bool includeLoops) const {
    const TweenRecord* r = Record();
    if (!r) return 0;
    if (!includeLoops) return r->duration;
    return r->loops < 0 ? std::numeric_limits<double>::infinity() : r->duration * r->loops;
}

int Tween::CompletedLoops() const {
    const TweenRecord* r = Record();
    return r ? r->completedLoops : 0;
}

double Tween::Lateness() const {
    const TweenExtras* x = Extras();
    return x ? x->lateness : 0;
}

const void* Tween::Target() const {
    const TweenRecord* r = Record();
    return r ? r->target : nullptr;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* r = Record();
    if (!r) return *this;
    if (r->parent != kNoIndex) {
        log::Warning(
            "TWEEN: SetLoops on a tween already in a sequence is ignored; set loops before placing it");
        return *this;
    }
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    TweenRecord* r = Record();
    if (!r) return *this;
    // Due times are computed from the delay, so changing it after the start would shift loops
    // already counted.
    if (r->started || r->parent != kNoIndex) {
        log::Warning("TWEEN: SetDelay after the tween started or was placed in a sequence is ignored");
        return *this;
    }
    r->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (TweenRecord* r = Record()) r->realTime = realTime;
    return *this;
}

Tween& Tween::SetStartAtFiringTime() {
    const FiringContext* firing = FiringContext::Current();
    TweenExtras* x = Extras();
    if (!firing || !x || Record()->started) return *this;
    // GridOffset reads this when the tween advances and compares the clocks only then, so
    // SetUpdate may come before or after this call.
    x->gridOffset = firing->lateness;
    x->gridOffsetRealTime = firing->realTime;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenRecord* r = Record()) r->target = target;
    return *this;
}

namespace {

// Marking the start as explicit makes Start skip the getter. Record and extras come from the same
// handle, so checking r covers x too.
template <class T>
void StoreFrom(TweenRecord* r, TweenExtras* x, T from) {
    if (!r || r->kind != TweenKind::Value) return;
    tween_detail::Pack(from, x->from);
    x->explicitFrom = true;
}

}  // namespace

Tween& Tween::SetFrom(float from) {
    return StoreFrom(Record(), Extras(), from), *this;
}
Tween& Tween::SetFrom(Vec2 from) {
    return StoreFrom(Record(), Extras(), from), *this;
}
Tween& Tween::SetFrom(Vec3 from) {
    return StoreFrom(Record(), Extras(), from), *this;
}
Tween& Tween::SetFrom(Color from) {
    return StoreFrom(Record(), Extras(), from), *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = Record()) {
        // Tick tests this flag and then calls onUpdate without checking it, so the two must change
        // together. The flag is taken before fn is moved from.
        r->hasUpdate = static_cast<bool>(fn);
        manager_->extras_[index_].onUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenExtras* x = Extras()) x->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenExtras* x = Extras()) x->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenExtras* x = Extras()) x->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    const TweenRecord* r = Record();
    if (!r) return;
    if (r->parent != kNoIndex) {
        log::Warning("TWEEN: a tween inside a sequence dies with its sequence; kill the sequence instead");
        return;
    }
    manager_->KillByHandle(index_, complete);
}

void Tween::Pause() {
    // Tick skips a top-level tween while this is off, so its position stands still and Play
    // resumes from the same point.
    if (TweenRecord* r = Record()) r->playing = false;
}

void Tween::Play() {
    if (TweenRecord* r = Record()) r->playing = true;
}

}  // namespace engine
