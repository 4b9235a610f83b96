// Easing curves: how a tween's progress (0..1 of its duration) maps to progress along its value.
// Evaluate() is exact at both ends (0 -> 0, 1 -> 1) for every curve, so a finished tween lands on
// its end value whatever the ease.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

// t is clamped to [0, 1]; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
