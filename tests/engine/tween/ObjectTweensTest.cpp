/*
 * Checks tweens that act on game objects: moving in world or local space, scaling and filling an
 * image. The parent is moved off the origin so that world and local positions differ. The second
 * test shows that each tween is filed under the component it changes.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

class ObjectTweensTest : public TweenTest {
  protected:
    void SetUp() override {
        // Makes the manager current before a test creates tweens.
        TweenTest::SetUp();
        parent.transform().SetLocalPosition({10, 0});
    }
    // The order matters: the objects are created from the world, and the child needs its parent.
    World world;
    GameObject& parent = *world.CreateGameObject("parent");
    GameObject& child = *world.CreateGameObject("child", &parent);
};

TEST_F(ObjectTweensTest, MoveInWorldOrLocalSpaceAndScale) {
    MoveTo(child.transform(), {20, 4}, 1.0).SetEase(Ease::Linear);
    Frame(0.5);
    // Halfway from world (10, 0) to (20, 4).
    EXPECT_EQ(child.transform().position(), (Vec3{15, 2}));
    Frame(0.5);
    // World (20, 4) minus the parent's (10, 0).
    EXPECT_EQ(child.transform().localPosition(), (Vec3{10, 4}));

    LocalMoveTo(child.transform(), {0, 0}, 1.0);
    ScaleTo(child.transform(), {2, 3}, 1.0);
    Frame(1.0);
    EXPECT_EQ(child.transform().localPosition(), (Vec3{0, 0}));
    EXPECT_EQ(child.transform().localScale(), (Vec2{2, 3}));
}

TEST_F(ObjectTweensTest, TweensAreKilledByTheirObject) {
    Image* image = child.AddComponent<Image>();
    image->fillAmount = 0;
    FillTo(*image, 1, 1.0).SetEase(Ease::Linear);
    ScaleTo(child.transform(), {2, 2}, 1.0);
    Frame(0.5);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);

    // The image is the target of the fill alone, so the scale tween on the same object keeps
    // running.
    EXPECT_EQ(manager.Kill(image), 1);
    EXPECT_TRUE(manager.IsTweening(&child.transform()));
    EXPECT_EQ(manager.Kill(&child.transform(), /*complete=*/true), 1);
    EXPECT_EQ(child.transform().localScale(), (Vec2{2, 2}));
    Frame(1.0);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
}

}  // namespace
}  // namespace engine::testing
