// One left/right pair: the unit the record ring carries, so a partial write never swaps channels.
#pragma once

namespace engine {

struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;
};

}  // namespace engine
