/*
 * Checks the vertices, UVs, colours, indices and texture batches that a posed skeleton writes into
 * a mesh. Each fixture test gets a newly loaded chain skeleton, changes its bones, slots or tint,
 * and only then calls Build, which works out world transforms before the quads are emitted from
 * them. Visible slots come out in the order body, arm, hat with four vertices and six indices
 * each, so the expectations address a quad by its number.
 */
#include <gtest/gtest.h>

#include "SkeletonFixtures.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonMesh.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Corners run counter-clockwise from the quad's own bottom-left, so a rotated quad starts
// elsewhere on screen. There is no range check: the mesh must hold at least quad * 4 + 4 vertices.
void ExpectQuad(const SkeletonMesh& mesh, size_t quad, std::array<Vec2, 4> expected) {
    for (size_t i = 0; i < 4; ++i) {
        Vec2 p = mesh.vertices[quad * 4 + i].position;
        EXPECT_NEAR(p.x, expected[i].x, 1e-3f) << "quad " << quad << " corner " << i;
        EXPECT_NEAR(p.y, expected[i].y, 1e-3f) << "quad " << quad << " corner " << i;
    }
}

class ChainMesh : public testing::Test {
  protected:
    void Build() {
        skeleton.UpdateWorldTransforms();
        skeleton.BuildMesh(mesh);
    }

    // Must stay above skeleton: members are initialised in declaration order, and skeleton takes
    // its resolver from here.
    test::TestSprites sprites;
    Skeleton skeleton{test::LoadSkeleton(test::kChainSkeleton), sprites.Resolver()};
    SkeletonMesh mesh;
};

TEST_F(ChainMesh, PlacesQuadsThroughTheBoneChain) {
    Build();
    // Three quads of four. For the hat, 5 units up the arm from (110, 0) gives the centre (110,
    // 5); two quarter turns in all send its local corner (-4, -2) to (4, 2), hence (114, 7).
    ASSERT_EQ(mesh.vertices.size(), 12u);
    // body: 40 x 20 centred on the root at (10, 0).
    ExpectQuad(mesh, 0, {Vec2{-10, -10}, Vec2{30, -10}, Vec2{30, 10}, Vec2{-10, 10}});
    // arm: origin at (110, 0), its x axis pointing up; pivot at the quad's bottom-left.
    ExpectQuad(mesh, 1, {Vec2{110, 0}, Vec2{110, 20}, Vec2{100, 20}, Vec2{100, 0}});
    // hat: sprite-sized 8 x 4, offset 5 along the arm and turned a further quarter.
    ExpectQuad(mesh, 2, {Vec2{114, 7}, Vec2{106, 7}, Vec2{106, 3}, Vec2{114, 3}});
}

TEST_F(ChainMesh, ChildFollowsParentRotationAndRootTransform) {
    skeleton.FindBone("root")->local.rotation = 90;
    // Applied outside the bone chain, so it adds 1000 to the y of every world position.
    skeleton.rootTransform = Affine2D::TRS({0, 1000}, 0, {1, 1});
    Build();
    // The arm's origin swings to (10, 100) and it now points left.
    ExpectQuad(mesh, 1, {Vec2{10, 1100}, Vec2{-10, 1100}, Vec2{-10, 1090}, Vec2{10, 1090}});
}

TEST_F(ChainMesh, UvsColoursAndIndices) {
    skeleton.color = {0.5f, 1, 1, 1};
    Build();
    // The arm's region is (50, 10, 20, 10) of a 100 x 50 sheet whose row 0 is the top.
    const SkinnedVertex* arm = &mesh.vertices[4];
    // Corner 0 is the region's bottom-left: 50 / 100 and (10 + 10) / 50. Corner 2 is its
    // top-right: 70 / 100 and 10 / 50, so v grows downwards.
    EXPECT_EQ(arm[0].uv, Vec2(0.5f, 0.4f));
    EXPECT_EQ(arm[2].uv, Vec2(0.7f, 0.2f));
    EXPECT_NEAR(arm[0].color.r, 0.5f, 1e-4f);
    // The skeleton tint has green and alpha 1, so the 0 here and the 128 / 255 below come from the
    // loaded skeleton data.
    EXPECT_NEAR(arm[0].color.g, 0, 1e-4f);
    EXPECT_NEAR(arm[0].color.a, 128 / 255.0f, 1e-4f);

    std::vector<uint32_t> armIndices(mesh.indices.begin() + 6, mesh.indices.begin() + 12);
    // Indices count from the start of the whole mesh, not of the quad; the two triangles share the
    // diagonal 4 to 6.
    EXPECT_EQ(armIndices, (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
}

TEST_F(ChainMesh, BatchesConsecutiveQuadsOfOneTexture) {
    Build();
    ASSERT_EQ(mesh.batches.size(), 2u);
    EXPECT_EQ(mesh.batches[0].texture, sprites.sheet());
    EXPECT_EQ(mesh.batches[0].firstIndex, 0u);
    // Body and arm share the sheet, so their 2 * 6 indices merge; the hat's texture starts a new
    // batch at index 12.
    EXPECT_EQ(mesh.batches[0].indexCount, 12u);
    EXPECT_EQ(mesh.batches[1].texture, sprites.other());
    EXPECT_EQ(mesh.batches[1].firstIndex, 12u);
    EXPECT_EQ(mesh.batches[1].indexCount, 6u);
}

TEST_F(ChainMesh, HiddenAndTransparentSlotsDrawNothing) {
    // An empty name clears the slot and counts as success, unlike the unknown names below. With
    // the body gone and the hat at zero alpha, the arm moves up to quad 0.
    ASSERT_TRUE(skeleton.SetAttachment("body", ""));
    skeleton.FindSlot("hat")->color.a = 0;
    Build();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    ExpectQuad(mesh, 0, {Vec2{110, 0}, Vec2{110, 20}, Vec2{100, 20}, Vec2{100, 0}});
    EXPECT_FALSE(skeleton.SetAttachment("body", "nope"));
    EXPECT_FALSE(skeleton.SetAttachment("nope", "body"));
}

TEST(SkeletonSprites, MissingSpriteIsLoggedAndSkipped) {
    // Has to exist before the skeleton, since the message is expected from its construction,
    // before any mesh is built.
    log::Capture capture;
    Skeleton skeleton(test::LoadSkeleton(test::kChainSkeleton, "Anim/chain.json"),
                      [](const std::string& path) -> SpritePtr {
                          if (path != "sheet/body") return nullptr;
                          auto sprite = std::make_shared<Sprite>();
                          sprite->texture = std::make_shared<Texture>();
                          sprite->rect = {0, 0, 4, 4};
                          return sprite;
                      });
    EXPECT_TRUE(
        capture.Contains("ANIM: sprite 'sheet/arm' of attachment 'arm' in slot 'arm' of 'Anim/chain.json'"))
        << capture.text();
    SkeletonMesh mesh;
    skeleton.BuildMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 4u);
}

}  // namespace
}  // namespace engine
