/*
 * Draws pseudo-random numbers from one shared four-word state that NextBits advances. The other
 * draws all reduce to NextBits, so the same seed and order of calls repeat the same sequence, and
 * one extra draw shifts all later ones. The state has no lock, so draws must not run on two
 * threads at once.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t state[4];
bool seeded = false;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances its argument and maps distinct inputs to distinct words, so at most one
    // word is zero and the generator cannot start in the all-zero state, which it would never
    // leave.
    for (auto& s : state) s = SplitMix(seed);
    seeded = true;
}

uint64_t Random::NextBits() {
    if (!seeded) Seed(0x5eed);
    const uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

float Random::value() {
    // 24 bits over [0, 2^24] inclusive so that 1.0 can be drawn.
    return static_cast<float>(NextBits() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 10, limit is UINT64_MAX - 5, a multiple of 10; the six values from there up
    // are redrawn.
    uint64_t r;
    do r = NextBits();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, so x takes the first draw on every compiler.
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1) return p;
    }
}

}  // namespace engine
