// How a looping tween starts its next loop: from the beginning again, or back the way it came.
#pragma once

#include <cstdint>

namespace engine {

enum class LoopType : uint8_t {
    Restart,  // every loop runs from -> to
    Yoyo,     // odd loops run to -> from (value tweens; the same as Restart for the others)
};

}  // namespace engine
