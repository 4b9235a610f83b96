/*
 * Poses a skeleton with one animation at a chosen time and compares the result with values worked
 * by hand from the keys in kPoseSkeleton. The tests go straight to Animation::Apply, without
 * tracks or a running clock. They cover interpolation, looping and holding, the direction in which
 * rotations blend, slot colour and attachment keys, and bones that an animation does not key.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"

namespace engine {
namespace {

class AnimationPose : public testing::Test {
  protected:
    // Applies `animation` at `time` from the setup pose and returns bone `bone`'s local pose.
    BoneTransform PoseAt(const char* animation, float time, bool loop, const char* bone = "b") {
        // Keys are relative to the setup pose, so starting from it keeps one call's result out of
        // the next.
        skeleton.SetToSetupPose();
        data->FindAnimation(animation)->Apply(skeleton, time, loop);
        return skeleton.FindBone(bone)->local;
    }

    // Must stay ahead of skeleton, which is constructed from it.
    std::shared_ptr<const SkeletonData> data = test::LoadSkeleton(test::kPoseSkeleton);
    Skeleton skeleton{data, nullptr};
};

void ExpectPoseNear(const BoneTransform& actual, const BoneTransform& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-4f);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-4f);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-4f);
}

struct PoseCase {
    const char* label;
    const char* animation;
    float time;
    bool loop;
    BoneTransform expected;  // bone "b", whose setup pose is {1, 2, 10, 2, 1}
};

// Adds the parameter to the existing fixture, so the table below can use PoseAt just as the plain
// TEST_F cases do.
class AnimationPoseAt : public AnimationPose, public testing::WithParamInterface<PoseCase> {};

TEST_P(AnimationPoseAt, MatchesHandWorkedValue) {
    const PoseCase& c = GetParam();
    ExpectPoseNear(PoseAt(c.animation, c.time, c.loop), c.expected);
}

// LinearMidway worked through at 0.5: x is 1 + 10 * 0.25 = 3.5 and y is 2 - 4 * 0.25 = 1, as
// translation runs over two seconds; rotation is 10 + 45 = 55; scale is 2 * 1.5 = 3 and 1 * 2 = 2.
// Looping at 2.5 wraps by the duration of 2 to the same pose. "padded" lasts 4 although its keys
// end at 1, so 4.5 wraps to 0.5, while 2 still holds 10 + 90 = 100.
INSTANTIATE_TEST_SUITE_P(Keys, AnimationPoseAt,
                         testing::Values(
                             // Rotation and translation add to the setup pose, scale multiplies it.
                             PoseCase{"LinearMidway", "lin", 0.5f, false, {3.5f, 1, 55, 3, 2}},
                             PoseCase{"BeforeStartIsFirstKey", "lin", -1, false, {1, 2, 10, 2, 1}},
                             PoseCase{"HoldsLastFrame", "lin", 2.5f, false, {11, -2, 100, 4, 3}},
                             PoseCase{"LoopWrapsRound", "lin", 2.5f, true, {3.5f, 1, 55, 3, 2}},
                             PoseCase{"SteppedHoldsUntilNextKey", "step", 0.99f, false, {1, 2, 10, 2, 1}},
                             PoseCase{"SteppedReachesNextKey", "step", 1, false, {1, 2, 100, 2, 1}},
                             PoseCase{"LoopAtDurationIsStart", "step", 1, true, {1, 2, 10, 2, 1}},
                             PoseCase{"BeforeLateFirstKeyHoldsIt", "late", 0.2f, false, {1, 2, 40, 2, 1}},
                             PoseCase{"ExplicitDurationLoopsLater", "padded", 4.5f, true, {1, 2, 55, 2, 1}},
                             PoseCase{"ExplicitDurationHoldsPastKeys", "padded", 2, true, {1, 2, 100, 2, 1}}),
                         [](const testing::TestParamInfo<PoseCase>& info) {
                             // The label becomes part of the test's name, so it must be unique in
                             // the table and made of letters, digits or underscores.
                             return std::string(info.param.label);
                         });

TEST_F(AnimationPose, RotationBlendsTheShortWayRound) {
    // 350 -> 10 is +20 degrees through 0, not -340 back round.
    EXPECT_NEAR(PoseAt("wrap", 0.25f, false, "w").rotation, 355, 1e-4f);
    // 350 + 20 * 0.75 = 365: the blended angle is left above 360, not brought back to 5.
    EXPECT_NEAR(PoseAt("wrap", 0.75f, false, "w").rotation, 365, 1e-4f);
}

TEST(ShortestRotation, StaysWithinHalfATurn) {
    struct Case {
        float from, to, expected;
    };
    // Results lie from -180 up to but not including 180, so an exact half turn comes out as -180
    // whichever way it is asked for, and two whole turns as 0.
    for (Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{-170, 170, -20}, Case{0, 180, -180},
                   Case{90, -90, -180}, Case{0, 720, 0}, Case{30, 40, 10}}) {
        EXPECT_NEAR(ShortestRotation(c.from, c.to), c.expected, 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST_F(AnimationPose, SlotColourBlendsAndAttachmentSteps) {
    skeleton.SetToSetupPose();
    const Animation* look = data->FindAnimation("look");
    Slot& slot = *skeleton.FindSlot("s");

    // A quarter of the way from ff000000 to 0000ffff gives red 0.75, blue 0.25 and alpha 0.25. The
    // keyed colour replaces the setup colour; multiplied by its alpha of 80 hex, the alpha would
    // be about half that.
    look->Apply(skeleton, 0.25f, false);
    EXPECT_NEAR(slot.color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(slot.color.b, 0.25f, 1e-4f);
    EXPECT_NEAR(slot.color.a, 0.25f, 1e-4f);
    ASSERT_NE(slot.Attachment(), nullptr);
    EXPECT_EQ(slot.Attachment()->name, "b");

    // Past the null key at 0.5, which hides the attachment; attachment keys switch and do not
    // blend.
    look->Apply(skeleton, 0.6f, false);
    EXPECT_EQ(slot.Attachment(), nullptr);
}

TEST_F(AnimationPose, LeavesUntouchedBonesAlone) {
    skeleton.SetToSetupPose();
    // Neither the setup value 0 nor anything "lin" keys, so both a reset and a stray write would
    // show.
    skeleton.FindBone("w")->local.rotation = 33;
    data->FindAnimation("lin")->Apply(skeleton, 0.5f, false);
    EXPECT_FLOAT_EQ(skeleton.FindBone("w")->local.rotation, 33);
}

}  // namespace
}  // namespace engine
