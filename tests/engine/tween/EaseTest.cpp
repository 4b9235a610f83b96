/*
 * Checks the easing curves by properties they must share rather than by tables of values. Fixed
 * end points are tested on all the listed curves, and the symmetry tests compare a curve with its
 * partner or with its own other half.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Kept by hand: a new curve is not tested for its end points until it is added here.
constexpr Ease kAllEases[] = {Ease::Linear,    Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                              Ease::OutSine,   Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                              Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};

TEST(Ease, EveryCurveIsPinnedAtBothEndsAndClampsOutside) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison on purpose, so that a tween lands on its end value without a rounding
        // remainder.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

// An Out curve is its In curve turned half a turn: a sign slip in either shows up here.
TEST(Ease, OutCurvesMirrorTheirInCurves) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},
                                           {Ease::InSine, Ease::OutSine},
                                           {Ease::InBack, Ease::OutBack}};
    for (auto [in, out] : pairs) {
        // Sampling starts off the ends, which are pinned anyway; at 0.05 the Out curve is compared
        // with the In curve at 0.95.
        for (float t = 0.05f; t < 1; t += 0.1f) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f);
        }
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack}) {
        // Half the range is enough, because 1 - t covers the other half.
        for (float t = 0.05f; t < 0.5f; t += 0.1f) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(Evaluate(e, t), 1 - Evaluate(e, 1 - t), 1e-5f);
        }
    }
}

}  // namespace
}  // namespace engine
