/*
 * Exercises playback over numbered tracks: how time advances, when an entry completes, how tracks
 * layer and what clearing them leaves. The tests change the state or a track entry, then read a
 * bone through RotationOf, which applies the state to the fixture's skeleton first. Expected
 * rotations are the setup rotation of the pose skeleton plus the keyed value.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class AnimationStateTest : public testing::Test {
  protected:
    // Applying on every read means a change to a track shows in the next reading without a
    // separate step.
    float RotationOf(const char* bone) {
        state.Apply(skeleton);
        return skeleton.FindBone(bone)->local.rotation;
    }

    // Declared first because the skeleton and the state below are both built from it; the file
    // name is the one the unknown-animation message quotes.
    std::shared_ptr<const SkeletonData> data = test::LoadSkeleton(test::kPoseSkeleton, "Anim/pose.json");
    Skeleton skeleton{data, nullptr};
    AnimationState state{data};
};

TEST_F(AnimationStateTest, UpdateAdvancesTrackTimeByGlobalAndEntryScale) {
    TrackEntry* entry = state.SetAnimation(0, "lin", true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), "lin");
    EXPECT_FLOAT_EQ(entry->trackTime, 0);

    state.Update(0.25f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.25f);
    // Both scales multiply the step: 0.25 * 2 adds 0.5 to reach 0.75, then 0.25 * 2 * 0.5 adds
    // 0.25 to reach 1.0, and a global scale of 0 adds nothing.
    state.timeScale = 2;
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.75f);
    entry->timeScale = 0.5f;
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(entry->trackTime, 1.0f);
    state.timeScale = 0;
    state.Update(1);
    EXPECT_FLOAT_EQ(entry->trackTime, 1.0f);
}

TEST_F(AnimationStateTest, SettingTrackTimeSeeksThePose) {
    TrackEntry* entry = state.SetAnimation(0, "lin", false);
    entry->trackTime = 0.5f;
    EXPECT_EQ(state.GetCurrent(0), entry);
    // "lin" turns 0 to 90 over one second, so 0.5 gives 45 on top of the setup rotation of 10.
    EXPECT_NEAR(RotationOf("b"), 55, 1e-4f);
}

TEST_F(AnimationStateTest, OneShotHoldsLastFrameAndCompletes) {
    TrackEntry* entry = state.SetAnimation(0, "lin", false);
    state.Update(1.5f);
    EXPECT_FALSE(entry->IsComplete());
    // Three seconds have passed, but the animation time stops at the duration of 2, set by the
    // translate keys. The rotation has held its last key since second 1: 10 + 90.
    state.Update(1.5f);
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_FLOAT_EQ(entry->animationTime(), 2);
    EXPECT_NEAR(RotationOf("b"), 100, 1e-4f);
}

TEST_F(AnimationStateTest, LoopKeepsCyclingAfterItsFirstLap) {
    TrackEntry* entry = state.SetAnimation(0, "lin", true);
    state.Update(1.5f);
    EXPECT_FALSE(entry->IsComplete());
    state.Update(1.0f);
    EXPECT_TRUE(entry->IsComplete());
    // The track time is not wrapped; only the pose is, 2.5 - 2 = 0.5.
    EXPECT_FLOAT_EQ(entry->trackTime, 2.5f);
    EXPECT_NEAR(RotationOf("b"), 55, 1e-4f);  // 0.5 into the second lap
}

TEST_F(AnimationStateTest, UnknownAnimationLogsAndKeepsTheTrack) {
    TrackEntry* playing = state.SetAnimation(0, "lin", true);
    log::Capture capture;
    EXPECT_EQ(state.SetAnimation(0, "nope", true), nullptr);
    EXPECT_TRUE(capture.Contains("ANIM: unknown animation 'nope' in 'Anim/pose.json'")) << capture.text();
    EXPECT_EQ(state.GetCurrent(0), playing);
}

TEST_F(AnimationStateTest, HigherTrackOverridesWhatItKeys) {
    state.SetAnimation(0, "lin", false)->trackTime = 0.5f;
    state.SetAnimation(1, "wave", true);
    // "wrap" keys "w" as "wave" does, so the 45 below also shows that the cleared track 3 no
    // longer takes part.
    state.SetAnimation(3, "wrap", false);  // tracks in between stay empty
    state.ClearTrack(3);

    EXPECT_NEAR(RotationOf("b"), 55, 1e-4f);  // only track 0 keys "b"
    EXPECT_NEAR(RotationOf("w"), 45, 1e-4f);
    EXPECT_EQ(state.GetCurrent(2), nullptr);
    EXPECT_EQ(state.GetCurrent(3), nullptr);
}

TEST_F(AnimationStateTest, ClearingTracksReturnsToSetupPose) {
    state.SetAnimation(0, "lin", false)->trackTime = 0.5f;
    state.SetAnimation(1, "wave", true);

    state.ClearTrack(1);
    EXPECT_NEAR(RotationOf("w"), 0, 1e-4f);
    EXPECT_NEAR(RotationOf("b"), 55, 1e-4f);

    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // The reading above left "b" at 55, so 10 shows that applying with no tracks puts the bone
    // back to its setup rotation.
    EXPECT_NEAR(RotationOf("b"), 10, 1e-4f);
}

TEST_F(AnimationStateTest, RefusesASkeletonOfOtherData) {
    std::shared_ptr<const SkeletonData> otherData =
        test::LoadSkeleton(test::kChainSkeleton, "Anim/chain.json");
    Skeleton other(otherData, nullptr);
    state.SetAnimation(0, "wave", true);
    log::Capture capture;
    state.Apply(other);
    EXPECT_TRUE(capture.Contains("ANIM:")) << capture.text();
    // The chain skeleton's own setup rotation for "arm", untouched by the refused call.
    EXPECT_FLOAT_EQ(other.FindBone("arm")->local.rotation, 90);
}

}  // namespace
}  // namespace engine
