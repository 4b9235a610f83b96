/*
 * Drives value tweens through hand-stepped frames and checks what reaches their setters. Most
 * tests tween one float held by the fixture: the tween reads its start through the getter, writes
 * each step through the setter, and the test compares the float after a known amount of time. The
 * parameterized suites reuse that float for curve shapes and loop ends. The rest cover delay and
 * start value, multi-channel types, the update callback and an empty getter.
 */
#include <gtest/gtest.h>

#include <random>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/ValueTween.h"

namespace engine::testing {
namespace {

class ValueTweenTest : public TweenTest {
  protected:
    Tween Slide(float end, double duration) {
        return To([this] { return value; },
                  [this](float v) {
                      value = v;
                      ++sets;
                  },
                  end, duration);
    }
    float value = 0;
    // Counts setter calls, so a test can tell "not written" from "written with the same value".
    int sets = 0;
};

struct MidpointCase {
    Ease ease;
    float expected;  // progress at half the duration
};

class EaseMidpoint : public ValueTweenTest, public ::testing::WithParamInterface<MidpointCase> {};

TEST_P(EaseMidpoint, HalfwayValueFollowsTheCurve) {
    // A start other than zero makes both the start and the span matter: InQuad must give 10 + 10 *
    // 0.25 = 12.5.
    value = 10;
    Slide(20, 2.0).SetEase(GetParam().ease);
    Frame(1.0);
    EXPECT_NEAR(value, 10 + 10 * GetParam().expected, 1e-4f);
}

// The In and Out forms of one curve mirror each other, so their midpoints sum to 1, as 0.125 and
// 0.875 do for cubic. The Back and Elastic curves leave the 0 to 1 range: InBack puts the value
// near 9.12, below its start of 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseMidpoint,
    ::testing::Values(MidpointCase{Ease::Linear, 0.5f}, MidpointCase{Ease::InQuad, 0.25f},
                      MidpointCase{Ease::OutQuad, 0.75f}, MidpointCase{Ease::InOutQuad, 0.5f},
                      MidpointCase{Ease::InCubic, 0.125f}, MidpointCase{Ease::OutCubic, 0.875f},
                      MidpointCase{Ease::InOutCubic, 0.5f}, MidpointCase{Ease::InSine, 0.2928932f},
                      MidpointCase{Ease::OutSine, 0.7071068f}, MidpointCase{Ease::InOutSine, 0.5f},
                      MidpointCase{Ease::InBack, -0.0876975f}, MidpointCase{Ease::OutBack, 1.0876975f},
                      MidpointCase{Ease::InOutBack, 0.5f}, MidpointCase{Ease::OutBounce, 0.765625f},
                      MidpointCase{Ease::OutElastic, 1.015625f}));

TEST_F(ValueTweenTest, TheLastFrameSetsExactlyTheEndValueOnUnevenFrames) {
    const float end = 0.7f;
    value = 0.1f;
    bool done = false;
    Slide(end, 0.3).SetEase(Ease::OutElastic).OnComplete([&] { done = true; });
    std::mt19937 rng(7);
    // Frames last about 2 to 12 ms, so their sum rarely lands on 0.3 s and the last one
    // overshoots. The comparison below is exact, so the end value itself has to be set. The loop
    // ends only through OnComplete.
    std::uniform_real_distribution<double> frameLength(0.3 / 144, 1.7 / 144);
    while (!done) Frame(frameLength(rng));
    EXPECT_EQ(value, end);
}

struct LoopEndCase {
    int loops;
    LoopType type;
    double at;  // seconds into a 1 s linear tween 0 -> 1
    float expected;
};

class ValueLoops : public ValueTweenTest, public ::testing::WithParamInterface<LoopEndCase> {};

TEST_P(ValueLoops, RestartJumpsBackAndYoyoComesBack) {
    const LoopEndCase& c = GetParam();
    Slide(1, 1.0).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // Steps of 0.125 s are exact in binary, so no rounding builds up before the comparison.
    Run(c.at, 0.125);
    EXPECT_FLOAT_EQ(value, c.expected);
}

// On its second pass Yoyo runs backwards, so 1.25 s gives 1 - 0.25 = 0.75 where Restart gives
// 0.25. At 5 s the finite tweens are long over and hold their last value: two Yoyo passes end at
// 0, three at 1. With -1 the tween keeps looping, and 7.5 s is halfway through the eighth pass.
INSTANTIATE_TEST_SUITE_P(Cases, ValueLoops,
                         ::testing::Values(LoopEndCase{2, LoopType::Restart, 1.25, 0.25f},
                                           LoopEndCase{2, LoopType::Yoyo, 1.25, 0.75f},
                                           LoopEndCase{3, LoopType::Yoyo, 2.25, 0.25f},
                                           LoopEndCase{2, LoopType::Yoyo, 5.0, 0.0f},  // ends at the start
                                           LoopEndCase{3, LoopType::Yoyo, 5.0, 1.0f},
                                           LoopEndCase{2, LoopType::Restart, 5.0, 1.0f},
                                           LoopEndCase{-1, LoopType::Yoyo, 7.5, 0.5f}));

TEST_F(ValueTweenTest, StartsFromTheValueAtItsFirstUpdateUnlessGivenOne) {
    value = 0;
    Tween t = Slide(10, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
    value = 4;  // changed after creation, before the delay ends
    Frame(0.4);
    EXPECT_EQ(sets, 0);  // nothing touched during the delay
    // Only 0.1 s of the delay is left, so the other 0.5 s of this frame must already move the
    // tween: 4 + (10 - 4) * 0.5 = 7.
    Frame(0.6);          // half-way from 4
    EXPECT_FLOAT_EQ(value, 7);

    Slide(10, 1.0).SetEase(Ease::Linear).SetFrom(2.0f);
    // The first tween is only half done and would go on writing the same float, so it is killed
    // before the new one is measured: 2 + (10 - 2) * 0.5 = 6, whatever value held before.
    t.Kill();
    Frame(0.5);
    EXPECT_FLOAT_EQ(value, 6);
}

TEST_F(ValueTweenTest, VectorsAndColoursInterpolateEveryChannel) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Color color{0, 0, 0, 0};
    manager.To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, -8}, 1.0).SetEase(Ease::Linear);
    To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 5, -1}, 1.0).SetEase(Ease::Linear);
    To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0.25f, 1}, 1.0)
        .SetEase(Ease::Linear);

    // Each channel has its own start and direction, such as the last one of v3, which goes from 1
    // to -1 and is 0 here. The numbers are exact in binary, so plain equality works.
    Frame(0.5);
    EXPECT_EQ(v2, (Vec2{2, -4}));
    EXPECT_EQ(v3, (Vec3{2, 3, 0}));
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    Frame(0.5);
    EXPECT_EQ(v2, (Vec2{4, -8}));
    EXPECT_EQ(v3, (Vec3{3, 5, -1}));
    EXPECT_EQ(color, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(ValueTweenTest, OnUpdateSeesTheValueOfItsFrame) {
    std::vector<float> seen;
    Slide(1, 1.0).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(value); });
    Run(1.0, 0.25);
    // Were the callback run before the setter, the list would begin with 0 and miss 1.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(ValueTweenTest, AMissingGetterOrSetterCreatesNothing) {
    log::Capture capture;
    Tween t = manager.To(
        std::function<float()>{}, [](float) {}, 1.0f, 1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_TRUE(capture.Contains("TWEEN:"));
}

}  // namespace
}  // namespace engine::testing
