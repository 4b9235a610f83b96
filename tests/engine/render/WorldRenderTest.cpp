/*
 * Places sprites in a test world, draws the frame and reads pixels back, mostly at world
 * positions, to check what the world pass shows and in which order. Tests change component fields
 * between draws, as each draw reads the current state. Where nothing should be drawn they also
 * check for an empty command list, which separates a dropped renderer from one painted invisibly.
 * The fixture's camera gives the view through which world coordinates map to pixels.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

using test::Rgba;
using testing_support::kBlack;
using testing_support::kBlue;
using testing_support::kGreen;
using testing_support::kRed;

class WorldRender : public testing_support::SceneFixture {};

TEST_F(WorldRender, HigherSortingOrderDrawsOnTopAndHierarchyOrderBreaksTies) {
    struct Case {
        int first, second;
        Rgba top;
    };
    const Case cases[] = {{0, 0, kBlue}, {1, 0, kRed}, {-1, 0, kBlue}, {0, -5, kRed}, {3, 3, kBlue}};
    for (const Case& c : cases) {
        SpriteRenderer* a = AddSprite("red", {0, 0}, Solid(kRed), c.first);
        SpriteRenderer* b = AddSprite("blue", {0.5f, 0}, Solid(kBlue), c.second);
        const test::Frame f = Draw();
        // x = 0.2 lies where both sprites overlap, -0.3 on red alone and 0.8 on blue alone, so the
        // first check shows the order and the others that both were drawn. On equal orders blue
        // wins as the later one created.
        EXPECT_EQ(AtWorld(f, {0.2f, 0}), c.top) << c.first << " vs " << c.second;
        EXPECT_EQ(AtWorld(f, {-0.3f, 0}), kRed);
        EXPECT_EQ(AtWorld(f, {0.8f, 0}), kBlue);
        // Both go at once, or they would still be drawn in the next case and upset its result.
        world.DestroyImmediate(a->gameObject());
        world.DestroyImmediate(b->gameObject());
    }
}

TEST_F(WorldRender, SortingGroupDrawsItsSubtreeTogetherAtTheGroupsOrder) {
    // Z (order 5) crosses both members: X (-10) on the left, Y (10) on the right, and Y overlaps X.
    GameObject* group = world.CreateGameObject("group");
    auto* sorting = group->AddComponent<SortingGroup>();
    AddSprite("X", {-0.8f, 0}, Solid(kRed, 20, 10), -10, group);
    AddSprite("Y", {0.8f, 0}, Solid(kBlue, 20, 10), 10, group);
    AddSprite("Z", {0, 0}, Solid(kGreen, 40, 4), 5);
    // X covers x from -1.8 to 0.2 and Y from -0.2 to 1.8, so they overlap around 0. Z is only 0.4
    // units high, which keeps y = 0.3 clear of it.
    const Vec2 zOverX{-1.5f, 0}, zOverY{1.5f, 0}, xAndY{0, 0.3f};

    sorting->sortingOrder = 1;  // the group sorts below Z as one
    test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, zOverX), kGreen);
    EXPECT_EQ(AtWorld(f, zOverY), kGreen);
    EXPECT_EQ(AtWorld(f, xAndY), kBlue);  // inside the group, Y's 10 beats X's -10

    sorting->sortingOrder = 6;  // now above Z, both members
    f = Draw();
    EXPECT_EQ(AtWorld(f, zOverX), kRed);
    EXPECT_EQ(AtWorld(f, zOverY), kBlue);

    // Z's 5 now falls between the members: above X's -10 and below Y's 10.
    sorting->SetEnabled(false);  // members sort on their own again
    f = Draw();
    EXPECT_EQ(AtWorld(f, zOverX), kGreen);
    EXPECT_EQ(AtWorld(f, zOverY), kBlue);
}

TEST_F(WorldRender, NestedGroupsSortInsideTheirParentGroup) {
    GameObject* outer = world.CreateGameObject("outer");
    outer->AddComponent<SortingGroup>()->sortingOrder = 0;
    GameObject* inner = world.CreateGameObject("inner", outer);
    inner->AddComponent<SortingGroup>()->sortingOrder = -1;
    // 100 is the highest order in the scene, but it counts only among the inner group's members.
    AddSprite("innerTop", {0, 0}, Solid(kRed), 100, inner);
    AddSprite("outerLow", {0, 0}, Solid(kBlue), 0, outer);
    AddSprite("outside", {0.5f, 0}, Solid(kGreen), 1);
    const test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, {-0.2f, 0}),
              kBlue);  // the inner group (-1) is under its sibling (0), whatever its members say
    EXPECT_EQ(AtWorld(f, {0.2f, 0}), kGreen);  // the whole outer group (0) is under the outside sprite (1)
}

TEST_F(WorldRender, RenderersOutsideTheViewAreCulledAndCameraMovesBringThemIn) {
    AddSprite("far", {20, 0}, Solid(kRed));
    Draw();
    EXPECT_TRUE(list.commands().empty());

    AddSprite("edge", {5.2f, 0}, Solid(kBlue));  // half of it reaches into the view
    test::Frame f = Draw();
    EXPECT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(f.At(kSize - 1, 50), kBlue);

    camera->transform().SetPosition({20, 0, 0});
    f = Draw();
    EXPECT_EQ(f.At(50, 50), kRed);
    EXPECT_EQ(f.At(5, 50), kBlack);
}

TEST_F(WorldRender, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    SpriteRenderer* disabled = AddSprite("disabled", {-2, 0}, Solid(kRed));
    disabled->SetEnabled(false);
    GameObject* parent = world.CreateGameObject("parent");
    AddSprite("child", {2, 0}, Solid(kBlue), 0, parent);
    parent->SetActive(false);
    // Zero alpha in the tint is enough to drop the renderer: the list must end up empty.
    AddSprite("transparent", {0, 2}, Solid(kGreen))->color = {1, 1, 1, 0};
    GameObject* ui = world.CreateGameObject("ui");
    ui->AddComponent<Canvas>();
    AddSprite("underCanvas", {0, -2}, Solid(kRed), 0, ui);  // a canvas's subtree is the UI pass's
    const test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, {-2, 0}), kBlack);
    EXPECT_EQ(AtWorld(f, {2, 0}), kBlack);
    EXPECT_EQ(AtWorld(f, {0, 2}), kBlack);
    EXPECT_EQ(AtWorld(f, {0, -2}), kBlack);
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(WorldRender, TintMaterialColourFillPhaseAndGrayscale) {
    const Rgba texel{200, 100, 40, 255};
    struct Case {
        const char* label;
        Color tint;
        const char* shader;
        float fillPhase;
        Rgba expected;
    };
    // The fill blends towards white: at 0.5, (200 + 255) / 2 = 227.5, (100 + 255) / 2 = 177.5 and
    // (40 + 255) / 2 = 147.5, each rounded up. Grayscale is the luma 0.299 * 200 + 0.587 * 100 +
    // 0.114 * 40 = 123.06.
    const Case cases[] = {
        {"plain", Color::White(), "Default", 0, texel},
        {"tint", {1, 0.5f, 0.25f, 1}, "Default", 0, {200, 50, 10, 255}},
        {"fill 0", Color::White(), "Default", 0, texel},
        {"fill 0.5", Color::White(), "Default", 0.5f, {228, 178, 148, 255}},
        {"fill 1", Color::White(), "Default", 1, {255, 255, 255, 255}},
        {"grayscale", Color::White(), "Grayscale", 0, {123, 123, 123, 255}},
        {"flash over grayscale", Color::White(), "Grayscale", 1, {255, 255, 255, 255}},
    };
    SpriteRenderer* r = AddSprite("s", {0, 0}, Solid(texel));
    for (const Case& c : cases) {
        auto m = std::make_shared<Material>();
        m->shader = c.shader;
        m->SetFloat("_FillPhase", c.fillPhase);
        r->sharedMaterial = m;
        r->color = c.tint;
        EXPECT_RGBA_NEAR(AtWorld(Draw(), {0, 0}), c.expected, 2) << c.label;
    }
    auto tinted = std::make_shared<Material>();
    // The material's own colour multiplies too: 200 * 0.5 = 100 in red, the rest unchanged.
    tinted->color = {0.5f, 1, 1, 1};
    r->sharedMaterial = tinted;
    r->color = Color::White();
    EXPECT_RGBA_NEAR(AtWorld(Draw(), {0, 0}), (Rgba{100, 100, 40, 255}), 2);
}

TEST_F(WorldRender, MaterialGivesEachRendererItsOwnCopyOnFirstUse) {
    auto shared = std::make_shared<Material>();
    SpriteRenderer* a = AddSprite("a", {-2, 0}, Solid(kRed));
    SpriteRenderer* b = AddSprite("b", {2, 0}, Solid(kRed));
    a->sharedMaterial = b->sharedMaterial = shared;

    // The first call replaces a's sharedMaterial with a private copy, so the write below leaves b
    // and the shared material alone. Writing through sharedMaterial instead would turn both
    // sprites white.
    Material& own = a->material();
    own.SetFloat("_FillPhase", 1);
    EXPECT_EQ(&a->material(), &own);  // the same copy on later calls
    EXPECT_EQ(a->sharedMaterial.get(), &own);
    EXPECT_FALSE(shared->HasProperty("_FillPhase"));

    const test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, {-2, 0}), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(AtWorld(f, {2, 0}), kRed);

    // A renderer without any material gets a default one.
    SpriteRenderer* c = AddSprite("c", {0, 3}, Solid(kRed));
    EXPECT_EQ(c->material().shader, "Default");
}

TEST_F(WorldRender, FlipsMirrorTheSpriteAboutItsPivot) {
    const auto halves = test::MakeTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    auto centred = std::make_shared<Sprite>(test::WholeSprite(halves, kPixelsPerUnit));
    // A copy of the sprite, so that moving its pivot leaves the centred one as it is.
    auto leftPivot = std::make_shared<Sprite>(*centred);
    leftPivot->pivot = {0, 0.5f};
    SpriteRenderer* a = AddSprite("a", {-2, 2}, centred);
    SpriteRenderer* b = AddSprite("b", {0, -2}, leftPivot);

    test::Frame f = Draw();
    EXPECT_EQ(AtWorld(f, {-2.5f, 2}), kRed);
    EXPECT_EQ(AtWorld(f, {1.5f, -2}), kBlue);
    EXPECT_EQ(AtWorld(f, {-1.5f, -2}), kBlack);

    // The left-pivot sprite covers x from 0 to 2 before the flip and -2 to 0 after it, with red
    // still next to the pivot. The centred one keeps its place and only swaps halves.
    a->flipX = b->flipX = true;
    f = Draw();
    EXPECT_EQ(AtWorld(f, {-2.5f, 2}), kBlue);
    EXPECT_EQ(AtWorld(f, {-0.5f, -2}), kRed);  // mirrored to the left of its pivot
    EXPECT_EQ(AtWorld(f, {-1.5f, -2}), kBlue);
    EXPECT_EQ(AtWorld(f, {1.5f, -2}), kBlack);
}

TEST_F(WorldRender, BoundsFollowTheTransformInTheWorld) {
    SpriteRenderer* r = AddSprite("s", {3, 4}, Solid(kRed, 20, 10));  // 2 × 1 units
    r->transform().SetLocalScale({2, 1});
    r->transform().SetLocalRotation(90);
    // Scaling makes 2 x 1 into 4 x 1 and the quarter turn makes that 1 x 4. Around (3, 4) this
    // puts the lower-left corner at (3 - 0.5, 4 - 2) = (2.5, 2).
    const Rect b = r->bounds();
    EXPECT_NEAR(b.x, 2.5f, 1e-4f);
    EXPECT_NEAR(b.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.w, 1.0f, 1e-4f);
    EXPECT_NEAR(b.h, 4.0f, 1e-4f);
    r->sprite = nullptr;
    EXPECT_EQ(r->bounds(), (Rect{3, 4, 0, 0}));
}

TEST_F(WorldRender, TheMainCameraSetsTheViewAndTheClearColour) {
    camera->backgroundColor = {0, 0, 1, 1};
    camera->orthographicSize = 10;  // 20 units across: a 2-unit sprite is 10 pixels wide
    AddSprite("s", {0, 0}, Solid(kRed, 20, 20));
    test::Frame f = Draw();
    // Ten pixels around the centre at 50 are 45 to 54, so 44 and 55 are the first ones showing the
    // clear colour.
    EXPECT_EQ(f.At(45, 50), kRed);
    EXPECT_EQ(f.At(54, 54), kRed);
    EXPECT_EQ(f.At(55, 50), kBlue);
    EXPECT_EQ(f.At(44, 50), kBlue);

    GameObject* other = world.CreateGameObject("other");
    auto* second = other->AddComponent<Camera>();
    second->isMain = false;
    second->backgroundColor = (Color{0, 1, 0, 1});
    EXPECT_EQ(scene.clearColor(world), (Color{0, 0, 1, 1}));
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(scene.clearColor(world), (Color{0, 1, 0, 1}));  // no main camera left: the first enabled one
    // With no camera enabled the clear colour falls back to black, and the sprite is not drawn as
    // there is no view.
    second->SetEnabled(false);
    EXPECT_EQ(scene.clearColor(world), Color::Black());
    Draw();
    EXPECT_TRUE(list.commands().empty());
}

}  // namespace
}  // namespace engine
