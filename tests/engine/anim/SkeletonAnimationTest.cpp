/*
 * Runs the skeleton component inside a world and checks it by the pixels of the drawn frame. SetUp
 * writes the images and the skeleton file, AddHero places an object that plays "raise", and the
 * tests then step the world, draw and sample points in world units. They cover following the
 * bones, sharing parsed data between instances, the render settings, and what happens when a
 * skeleton can't be loaded.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using test::Rgba;
using testing_support::kBlack;
using testing_support::kBlue;
using testing_support::kGreen;
using testing_support::kRed;

// A body on the root bone and a hand on an arm bone 100 units (1 world unit) to its right; "raise"
// lifts the arm 200 units over a second. The hand's sprite comes from a sheet.
const char* kHero = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body",
     "attachments": {"body": {"sprite": "Art/red", "width": 100, "height": 100}}},
    {"name": "hand", "bone": "arm", "attachment": "hand",
     "attachments": {"hand": {"sprite": "Art/parts,blue", "width": 50, "height": 50}}}
  ],
  "animations": {"raise": {"bones": {"arm": {
    "translate": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 200]}]}}}}
})";

class SkeletonAnimationTest : public testing_support::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        WriteSolidImage("Art/red.png", 10, 10, kRed);
        // The left half is green and the right half blue, matching the two rects below. A blue
        // hand therefore shows that the named part of the sheet was used and not the whole image
        // or its first part.
        WriteImage("Art/parts.png", 20, 10, [](int x, int) { return x < 10 ? kGreen : kBlue; });
        WriteText(
            "Art/parts.sprite.json",
            R"({"sprites": [{"name": "green", "rect": [0, 0, 10, 10]}, {"name": "blue", "rect": [10, 0, 10, 10]}]})");
        // AddHero names this file "Anim/hero", without the suffix.
        WriteText("Anim/hero.skel.json", kHero);
    }

    // The fields are filled in after AddComponent, so the skeleton can't be loaded from this path
    // before the function sets it. With loop off, the pose holds at the end of "raise".
    SkeletonAnimation* AddHero(Vec2 at, const std::string& path = "Anim/hero") {
        GameObject* o = world.CreateGameObject("hero");
        o->transform().SetPosition({at.x, at.y, 0});
        auto* anim = o->AddComponent<SkeletonAnimation>();
        anim->skeletonPath = path;
        anim->animation = "raise";
        anim->loop = false;
        return anim;
    }
};

TEST_F(SkeletonAnimationTest, AttachmentsAreDrawnAtTheirBonesAndFollowTheAnimation) {
    SkeletonAnimation* hero = AddHero({-2, 0});
    // The body spans -2.5 to -1.5 and the hand -1.25 to -0.75 along x, so the point at -1.4 falls
    // in the gap between them.
    test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, {-2, 0}), kRed);
    EXPECT_EQ(AtWorld(f, {-1, 0}), kBlue);
    EXPECT_EQ(AtWorld(f, {-1.4f, 0}), kBlack);  // the half-unit hand ends at -1.25

    // Half a second of "raise" lifts the arm 100 of its 200 units, which is 1 world unit: the hand
    // moves from (-1, 0) to (-1, 1).
    world.Step(0.25);
    world.Step(0.25);
    ASSERT_NE(hero->state().GetCurrent(0), nullptr);
    EXPECT_EQ(hero->state().GetCurrent(0)->name(), "raise");
    EXPECT_FLOAT_EQ(hero->state().GetCurrent(0)->trackTime, 0.5f);
    f = Draw();
    EXPECT_EQ(AtWorld(f, {-1, 1}), kBlue);
    EXPECT_EQ(AtWorld(f, {-1, 0}), kBlack);
    EXPECT_EQ(AtWorld(f, {-2, 0}), kRed);

    hero->timeScale = 2;
    // 0.25 at double speed adds 0.5, bringing the track time from 0.5 to 1.0.
    world.Step(0.25);  // to the end of the animation
    hero->transform().SetLocalRotation(90);
    f = Draw();
    // The quarter turn takes (1, 2) to (-2, 1), and adding the object's position (-2, 0) gives
    // (-4, 1). The next point, (-1, 2), is where the hand would be without the turn.
    EXPECT_EQ(AtWorld(f, {-4, 1}), kBlue);  // arm at (1, 2), turned a quarter about the object
    EXPECT_EQ(AtWorld(f, {-1, 2}), kBlack);

    world.SetTimeScale(0);  // game time stands still, and so does the skeleton
    world.Step(1);
    EXPECT_FLOAT_EQ(hero->state().GetCurrent(0)->trackTime, 1.0f);
}

TEST_F(SkeletonAnimationTest, InstancesShareTheParsedDataButPoseOnTheirOwn) {
    SkeletonAnimation* a = AddHero({-2, 0});
    SkeletonAnimation* b = AddHero({2, -3});
    EXPECT_EQ(a->skeleton().sharedData(), b->skeleton().sharedData());
    // Only b is moved to the end of "raise", so its hand belongs at (2 + 1, -3 + 2) = (3, -1),
    // while a's stays at (-1, 0).
    b->state().SetAnimation(0, "raise", false)->trackTime = 1;
    // A step of no length runs the frame without moving either track time.
    world.Step(0);
    const test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, {-1, 0}), kBlue);
    EXPECT_EQ(AtWorld(f, {3, -1}), kBlue);
}

TEST_F(SkeletonAnimationTest, SortingOrderTintAndMaterialApply) {
    SkeletonAnimation* hero = AddHero({0, 0});
    // Sits at the same point as the hero's body, so the colour sampled there tells which of the
    // two was drawn last.
    AddSprite("cover", {0, 0}, Solid(kGreen), 0);

    hero->sortingOrder = 1;
    EXPECT_EQ(AtWorld(Draw(), {0, 0}), kRed);
    hero->sortingOrder = -1;
    EXPECT_EQ(AtWorld(Draw(), {0, 0}), kGreen);

    hero->sortingOrder = 1;
    hero->color = {0.5f, 1, 1, 1};
    // Half of 255 is 127.5, hence 128 with a tolerance of 1 for rounding.
    EXPECT_RGBA_NEAR(AtWorld(Draw(), {0, 0}), (Rgba{128, 0, 0, 255}), 1);
    hero->color = Color::White();
    // A full fill phase turns the red body white. It goes back to 0 before the shader changes, so
    // that the last check sees the shader alone.
    hero->material().SetFloat("_FillPhase", 1);
    EXPECT_EQ(AtWorld(Draw(), {0, 0}), (Rgba{255, 255, 255, 255}));
    hero->material().SetFloat("_FillPhase", 0);
    hero->material().shader = "Grayscale";
    // Sampled on the hand, clear of the cover sprite: blue's weight of about 0.114 * 255 gives 29.
    EXPECT_RGBA_NEAR(AtWorld(Draw(), {1, 0}), (Rgba{29, 29, 29, 255}), 2);  // blue's luma
}

TEST_F(SkeletonAnimationTest, AMissingOrFaultySkeletonLogsTheFileAndPlaceAndDrawsNothing) {
    struct Case {
        const char* path;
        const char* file;  // written under this name, unless null
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Anim/broken", "Anim/broken.skel.json", "{\n  \"bones\": [\n", "Anim/broken.skel.json:3:"},
        {"Anim/badslot", "Anim/badslot.json",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "leg"}]})",
         "Anim/badslot.json: at /slots/0/bone: unknown bone 'leg'"},
        {"Anim/none", nullptr, nullptr, "skeleton 'Anim/none' not found"},
    };
    for (const Case& c : cases) {
        if (c.file) WriteText(c.file, c.text);
        // Must exist before the object is added and drawn, or a message logged while loading would
        // be missed.
        log::Capture capture;
        SkeletonAnimation* anim = AddHero({0, 0}, c.path);
        Draw();
        EXPECT_TRUE(capture.Contains(c.expected)) << capture.text();
        EXPECT_TRUE(capture.Contains("ANIM: ")) << capture.text();
        EXPECT_FALSE(anim->loaded());
        EXPECT_TRUE(list.commands().empty()) << c.path;
        // Without a skeleton the state can still be called: it knows no animation, so it returns
        // null.
        EXPECT_EQ(anim->state().SetAnimation(0, "raise", true), nullptr);
        world.Step(0.1);  // and it keeps running
        // Removed so that a later case's draw list and log come from its own object only.
        world.DestroyImmediate(anim->gameObject());
    }
}

}  // namespace
}  // namespace engine
