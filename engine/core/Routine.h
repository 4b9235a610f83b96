// Frame routines as C++20 coroutines. A routine runs synchronously up to its first wait, then the
// World resumes it once per frame when its wait is over (step 5 of the frame; end-of-frame waits in
// step 9). Waits:
//   co_await NextFrame{};                     the next frame
//   co_await WaitForSeconds{0.3f};            game time (stands still at time scale 0)
//   co_await WaitForSecondsRealtime{1.0f};    real time
//   co_await WaitForEndOfFrame{};             after drawing, this frame
//   co_await WaitUntil{[&] { return done; }}; checked every frame
//   co_await OtherRoutine();                  runs it inside this one, like a call
//   co_await handle;                          until a separately started routine ends
//
// g++ 12 destroys the temporaries of a co_await expression twice. So the waits are trivially
// destructible (a condition lives on the heap until the co_await takes it over), and a condition
// that captures anything with a destructor (a std::string, a shared_ptr) must be named first:
//   auto ready = [name] { return IsLoaded(name); };
//   co_await WaitUntil{ready};
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    template <class F>
    WaitUntil(F&& f) : condition(new std::function<bool()>(std::forward<F>(f))) {}
    std::function<bool()>* condition;  // owned until the co_await takes it
};
struct WaitWhile {
    template <class F>
    WaitWhile(F&& f) : condition(new std::function<bool()>(std::forward<F>(f))) {}
    std::function<bool()>* condition;
};

struct RoutineState;

// A handle on a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }
    bool operator==(const RoutineHandle& o) const {
        return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
    }

  private:
    std::weak_ptr<RoutineState> state_;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;         // the scheduler entry driving this frame
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            RoutineState* state;
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(const RoutineHandle& h);

        struct NestedAwaiter;
        NestedAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Runs a routine inside another, like a call: the child starts now and the parent goes on when it ends.
struct Routine::promise_type::NestedAwaiter {
    Routine child;
    bool await_ready() noexcept { return !child.handle() || child.handle().done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine child) {
    return NestedAwaiter{std::move(child)};
}

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, While, Routine };

// One started routine as the scheduler sees it.
struct RoutineState {
    Routine root;
    std::coroutine_handle<> current;  // innermost frame to resume
    WaitKind wait = WaitKind::None;
    double until = 0;
    unsigned long long notBeforeFrame = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> awaited;
    const void* owner = nullptr;  // Component*, compared only
    bool running = false;         // inside resume right now
    bool finished = false;
    bool stopped = false;
    std::exception_ptr error;
};

}  // namespace engine
