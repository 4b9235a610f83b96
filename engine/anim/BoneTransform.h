// A bone's transform relative to its parent: translation, rotation in degrees (counter-clockwise,
// y up) and scale along the bone's own axes. Used for the setup pose and the live pose alike.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct BoneTransform {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;

    Affine2D ToAffine() const { return Affine2D::TRS({x, y}, rotation, {scaleX, scaleY}); }
    constexpr bool operator==(const BoneTransform&) const = default;
};

}  // namespace engine
