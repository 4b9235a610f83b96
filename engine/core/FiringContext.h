// While a delayed call or tween callback runs, this tells whoever it calls how late the firing is
// against its ideal due time, so that audio started from it can be placed on the exact grid. The
// tween library sets it; the audio engine reads it as the default start of a voice. It lives here,
// below both, so that neither has to know the other.
#pragma once

namespace engine {

struct FiringContext {
    double lateness = 0;    // seconds past the due time, on the firing's own clock (>= 0)
    bool realTime = false;  // true: lateness is real seconds; false: game (scaled) seconds

    // The firing being run right now on the main thread, or nullptr outside any firing.
    static const FiringContext* Current() { return current_; }

    // Sets the current firing for the lifetime of the scope; nests.
    class Scope {
      public:
        explicit Scope(const FiringContext& ctx) : previous_(current_) { current_ = &ctx; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const FiringContext* previous_;
    };

  private:
    static inline thread_local const FiringContext* current_ = nullptr;
};

}  // namespace engine
