// The one random source of the game: every draw goes through it, so a seed (`--seed`) makes a run
// repeatable. xoshiro256** with our own mapping to ranges, identical on every standard library.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    static uint64_t NextBits();
    // [0, 1]
    static float value();
    // Floats: [min, max] both ends possible. Integers: [min, max) upper bound excluded.
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vec2 insideUnitCircle();
};

}  // namespace engine
