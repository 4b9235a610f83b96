/*
 * Checks that destroying a parent object also ends a tween running on its child, before later
 * frames could write to the child's freed transform.
 */
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "support/TempFolder.h"

using namespace engine;

TEST(DestroyedObjects, TakeTheirTweensAlongSoNothingWritesIntoFreedMemory) {
    testing_support::TempFolder data;
    LaunchOptions o;
    o.headless = true;
    o.dataDir = data.path();
    Runtime runtime(o);
    GameObject* parent = runtime.world().CreateGameObject("parent");
    GameObject* child = runtime.world().CreateGameObject("child", parent);
    // The tween lasts 1.0 second and the test steps 0.3, so it can't turn inactive just by
    // finishing.
    Tween move = MoveTo(child->transform(), {5, 5, 0}, 1.0);
    runtime.Frame(0.1);
    ASSERT_TRUE(move.IsActive());
    runtime.world().Destroy(parent);
    runtime.Frame(0.1);
    EXPECT_FALSE(move.IsActive());
    runtime.Frame(0.1);  // would write into the freed transform under the sanitizer otherwise
}
