#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace engine {

void HeadlessBackend::RunFrames(int n) {
    for (int i = 0; i < n && !runtime_.quitRequested(); ++i) runtime_.Frame(dt_);
}

int HeadlessBackend::Advance(double seconds) {
    const double now = runtime_.world().clock().realtime;
    // Frames run by other commands move the target along; the half step that ends an advance
    // early or late does not.
    if (now > target_ + dt_ * 0.5) target_ = now;
    target_ += std::max(0.0, seconds);
    int frames = 0;
    // Half a step of tolerance absorbs the rounding of the summed frame times.
    while (runtime_.world().clock().realtime + dt_ * 0.5 <= target_ && !runtime_.quitRequested()) {
        runtime_.Frame(dt_);
        ++frames;
    }
    return frames;
}

}  // namespace engine
