/*
 * Drives coroutines from a list of entries, one per started routine. A co_await writes what it
 * waits for into the entry and suspends; ResumeDue and ResumeEndOfFrame walk the list and resume
 * entries whose wait is over, and Finish marks those that ended. A nested routine shares its
 * parent's entry, where current names the innermost frame. During a walk ended entries are only
 * marked; Compact frees and removes them afterwards.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {

const Clock& CurrentClock() {
    static const Clock none;
    return World::Current() ? World::Current()->clock() : none;
}

Routine::promise_type::WaitAwaiter Wait(RoutineState* s, WaitKind kind) {
    if (s) {
        s->wait = kind;
        // Even a wait of zero seconds lasts until the next frame.
        s->notBeforeFrame = CurrentClock().frameCount + 1;
    }
    return {s};
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The parent goes on within the same resume, so it must become current before it reaches
        // its next wait.
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

using WaitAwaiter = Routine::promise_type::WaitAwaiter;

WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Wait(state, WaitKind::NextFrame);
}
WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    auto a = Wait(state, WaitKind::GameSeconds);
    // At time 10.0, a wait of 0.3 sets until to 10.3; it ends on the first frame at or past that.
    if (state) state->until = CurrentClock().time + w.seconds;
    return a;
}
WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto a = Wait(state, WaitKind::RealSeconds);
    if (state) state->until = CurrentClock().realtime + w.seconds;
    return a;
}
WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    auto a = Wait(state, WaitKind::EndOfFrame);
    // Replaces the next-frame limit set by Wait, so the routine can resume at the end of this same
    // frame.
    if (state) state->notBeforeFrame = CurrentClock().frameCount;
    return a;
}
// Takes the heap-held condition over exactly once, however often the wait object is destroyed.
static std::function<bool()> TakeCondition(std::function<bool()>* held) {
    std::function<bool()> taken = held ? std::move(*held) : std::function<bool()>();
    delete held;
    return taken;
}

WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = Wait(state, WaitKind::Until);
    // Taken even without a state, since this also frees the heap copy.
    auto condition = TakeCondition(w.condition);
    if (state) state->condition = std::move(condition);
    return a;
}
WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto a = Wait(state, WaitKind::While);
    auto condition = TakeCondition(w.condition);
    if (state) state->condition = std::move(condition);
    return a;
}
WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& h) {
    auto a = Wait(state, WaitKind::Routine);
    // An empty or expired handle gives an empty pointer, which IsDue treats as ended.
    if (state) state->awaited = h.lock();
    return a;
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.handle().promise();
    // Sharing the state makes the child's waits land in the parent's entry, and the returned
    // handle starts the child at once.
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->current = child.handle();
    return child.handle();
}

void Routine::promise_type::NestedAwaiter::await_resume() {
    // Passes the child's exception to the parent as a call would; if no level catches it, it
    // reaches the root, where Resume logs it.
    if (child.handle() && child.handle().promise().error)
        std::rethrow_exception(child.handle().promise().error);
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->owner = owner;
    s->current = routine.handle();
    // Set while routine still holds the frame, and before Resume, because the first co_await reads
    // it.
    routine.handle().promise().state = s.get();
    s->root = std::move(routine);
    entries_.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

bool RoutineScheduler::IsDue(const RoutineState& s, const Clock& clock) {
    // Checked first, so a condition is not called in the frame its wait began.
    if (clock.frameCount < s.notBeforeFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return clock.time >= s.until;
        case WaitKind::RealSeconds:
            return clock.realtime >= s.until;
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::Until:
            return !s.condition || s.condition();
        case WaitKind::While:
            return !s.condition || !s.condition();
        case WaitKind::Routine: {
            auto other = s.awaited.lock();
            return !other || other->finished || other->stopped;
        }
    }
    return true;
}

void RoutineScheduler::Resume(RoutineState& s) {
    // Cleared before resuming, because the routine's next co_await fills these fields again.
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.running = true;
    s.current.resume();
    s.running = false;
    auto& root = s.root.handle().promise();
    if (root.error) {
        try {
            std::rethrow_exception(root.error);
        } catch (const std::exception& e) {
            log::Error(std::string("ENGINE: a routine stopped on an error: ") + e.what());
        } catch (...) {
            log::Error("ENGINE: a routine stopped on an unknown error");
        }
        s.stopped = true;
    }
    // If the routine stopped itself, Finish already ran while it was executing; this second call
    // can free the frame, unless a walk is on.
    if (s.root.done() || s.stopped) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    // Finish can run twice for one entry, so only the first call counts it and tells the owner.
    bool wasLive = !s.finished;
    s.finished = true;
    if (wasLive) ++finishedCount_;
    if (wasLive && s.owner && onOwnerRoutineEnded) onOwnerRoutineEnded(s.owner);
    // The frame can only go once it is no longer executing.
    if (!s.running && !walking_) s.root = Routine();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.lock();
    if (!s || s->finished) return;
    s->stopped = true;
    Finish(*s);
    if (!walking_ && !s->running) Compact();
}

int RoutineScheduler::StopAllOf(const void* owner) {
    int n = 0;
    for (auto& s : entries_) {
        if (s->owner == owner && !s->finished) {
            s->stopped = true;
            Finish(*s);
            ++n;
        }
    }
    if (n && !walking_) Compact();
    return n;
}

void RoutineScheduler::StopAll() {
    // Sets the flags directly, so onOwnerRoutineEnded is not called here.
    for (auto& s : entries_) {
        if (!s->finished) {
            s->stopped = true;
            s->finished = true;
            ++finishedCount_;
        }
    }
    bool anyRunning = std::any_of(entries_.begin(), entries_.end(), [](auto& s) { return s->running; });
    if (!anyRunning && !walking_) {
        for (auto& s : entries_) s->root = Routine();
        entries_.clear();
        finishedCount_ = 0;
    }
}

void RoutineScheduler::ResumeDue(const Clock& clock) {
    walking_ = true;
    const size_t n = entries_.size();  // routines started during the walk wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // Refers to the heap state, not the list slot, so it stays valid if a resumed routine
        // starts another and entries_ grows.
        RoutineState& s = *entries_[i];
        if (s.finished || s.running || s.wait == WaitKind::EndOfFrame) continue;
        if (IsDue(s, clock)) Resume(s);
    }
    walking_ = false;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame(const Clock& clock) {
    bool anyWaiting = std::any_of(entries_.begin(), entries_.end(),
                                  [](auto& s) { return s->wait == WaitKind::EndOfFrame; });
    if (!anyWaiting) return;
    walking_ = true;
    const size_t n = entries_.size();
    // An entry that waits for the end of the frame again has already been passed, so it resumes
    // once per walk.
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *entries_[i];
        if (s.finished || s.running || s.wait != WaitKind::EndOfFrame) continue;
        if (clock.frameCount >= s.notBeforeFrame) Resume(s);
    }
    walking_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (finishedCount_ == 0) return;
    auto dead = [](const std::shared_ptr<RoutineState>& s) { return s->finished && !s->running; };
    // Destroying the root also destroys nested children, which live in its frame; a state still
    // locked elsewhere loses its frame too.
    for (auto& s : entries_)
        if (dead(s)) s->root = Routine();
    std::erase_if(entries_, dead);
    // A routine that finished while still executing stays for the next compaction.
    finishedCount_ = std::count_if(entries_.begin(), entries_.end(), [](auto& s) { return s->finished; });
}

}  // namespace engine
