// Where a frame differs from the frame before it: the areas a device that keeps its last frame has
// to draw again. Commands are matched from both ends of the lists, so a command added or taken away
// in the middle damages only its own area and that of the commands between. Each changed command
// damages where it was and where it is now, within its clip, widened by a margin for filtering and
// rounding. Touching areas merge; too many areas, or most of the frame, mean "draw it all".
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

struct FrameDamageLimits {
    float margin = 4;            // target pixels around each changed command
    size_t maxAreas = 16;        // beyond this the areas merge into their bounds
    float maxFrameShare = 0.6f;  // damage covering more of the frame redraws all of it
};

// The areas of a width x height frame (target pixels, origin bottom-left) where `after` draws
// something other than `before`; empty when they draw the same, nullopt when all of it must be
// drawn again.
std::optional<std::vector<Rect>> DamagedAreas(const DrawList& before, const DrawList& after, int width,
                                              int height, const FrameDamageLimits& limits = {});

// The smallest rectangle holding every vertex of `command`, cut to its clip; empty when none.
Rect CommandBounds(const DrawList& list, const DrawCommand& command);

}  // namespace engine
