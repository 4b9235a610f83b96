/*
 * Loads a JSON template that uses the world renderers and animators, and checks each field against
 * the text. The test first writes the assets, then loads the template through Resources, and
 * finally makes two instances from it. The instances show which data is copied and which is
 * shared.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SpriteAnimator.h"
#include "engine/render/SortingGroup.h"
#include "engine/tilemap/Tilemap.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

class RendererTemplates : public testing_support::SceneFixture {};

TEST_F(RendererTemplates, TemplatesSetTheFieldsOfEveryWorldRendererAndAnimator) {
    // The assets are written before the template is loaded, since it refers to them. References
    // leave out the extension: "Art/red" stands for Art/red.png.
    WriteSolidImage("Art/red.png", 4, 4, testing_support::kRed);
    WriteText("Anim/hero.json", R"({"states": [{"name": "idle", "keys": []}]})");
    WriteText("Mat/flash.json", R"({"shader": "Default", "floats": {"_FillPhase": 0.25}})");
    WriteText("Chars/hero.json", R"({"name": "hero", "components": [
        {"type": "SortingGroup", "sortingOrder": 7},
        {"type": "SpriteRenderer", "sprite": "Art/red", "color": "#ff000080", "sortingOrder": -2,
         "flipX": true, "flipY": false, "material": "Mat/flash"},
        {"type": "SpriteAnimator", "controller": "Anim/hero", "speed": 1.5}],
      "children": [
        {"name": "rig", "components": [{"type": "SkeletonAnimation", "skeleton": "Anim/rig", "animation": "idle",
          "loop": false, "timeScale": 2, "scale": 0.5, "sortingOrder": 3, "color": [0, 1, 0, 1]}]},
        {"name": "board", "components": [{"type": "Tilemap", "map": "Maps/board", "cellSize": 2, "sortingOrder": -9}]},
        {"name": "wide", "components": [{"type": "Tilemap", "cellSize": [1, 0.5]}]}]})");

    const GameObject* t = Resources::Instance().LoadTemplate("Chars/hero");
    // Stops the test here, because the lines below use the template without checking it.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<SortingGroup>()->sortingOrder, 7);
    const auto* sprite = t->GetComponent<SpriteRenderer>();
    // Compares pointers: the template must hold the very sprite that Resources hands out for that
    // path, not an equal copy.
    EXPECT_EQ(sprite->sprite, Resources::Instance().LoadSprite("Art/red"));
    // The text is red, green, blue, alpha in hex, so the last pair, 80, is an alpha of 128 out of
    // 255.
    EXPECT_EQ(sprite->color, Color::FromRGBA(0xff000080));
    EXPECT_EQ(sprite->sortingOrder, -2);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FALSE(sprite->flipY);
    EXPECT_EQ(sprite->sharedMaterial->GetFloat("_FillPhase"), 0.25f);
    const auto* animator = t->GetComponent<SpriteAnimator>();
    EXPECT_EQ(animator->controller, "Anim/hero");
    EXPECT_EQ(animator->speed, 1.5f);
    // Children keep the order of the JSON array: rig, board, wide.
    const auto* rig = t->child(0)->GetComponent<SkeletonAnimation>();
    // This test writes neither Anim/rig nor Maps/board, so the template must load with just the
    // paths as text.
    EXPECT_EQ(rig->skeletonPath, "Anim/rig");
    EXPECT_EQ(rig->animation, "idle");
    EXPECT_FALSE(rig->loop);
    EXPECT_EQ(rig->timeScale, 2);
    EXPECT_EQ(rig->scale, 0.5f);
    EXPECT_EQ(rig->sortingOrder, 3);
    // Colours can also be given as four numbers, unlike the hex text used for the sprite.
    EXPECT_EQ(rig->color, (Color{0, 1, 0, 1}));
    const auto* board = t->child(1)->GetComponent<Tilemap>();
    EXPECT_EQ(board->map, "Maps/board");
    // A single number sets both sides of the cell, so 2 gives {2, 2}. The third child gives the
    // sides separately.
    EXPECT_EQ(board->cellSize, (Vec2{2, 2}));
    EXPECT_EQ(board->sortingOrder, -9);
    EXPECT_EQ(t->child(2)->GetComponent<Tilemap>()->cellSize, (Vec2{1, 0.5f}));

    // Instances copy the fields and share the material until one asks for its own.
    GameObject* a = world.Instantiate(*t);
    GameObject* b = world.Instantiate(*t);
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->sharedMaterial,
              b->GetComponent<SpriteRenderer>()->sharedMaterial);
    // material() gives this instance a material of its own before the change. Writing through the
    // shared one would also change b and the template, and b would read 1 instead of 0.25.
    a->GetComponent<SpriteRenderer>()->material().SetFloat("_FillPhase", 1);
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->sharedMaterial->GetFloat("_FillPhase"), 0.25f);
    EXPECT_EQ(b->child(0)->GetComponent<SkeletonAnimation>()->timeScale, 2);
}

}  // namespace
}  // namespace engine
