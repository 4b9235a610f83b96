/*
 * Checks a search for a descendant by name and the removal of all children of a node. The search
 * looks at all direct children of a node before it enters the first of them, and it returns a
 * pointer, which the tests turn into a path so that nodes of the same name can be told apart.
 * Removal only marks the children; they go when the world takes its next step, so the tests look
 * both before and after it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/ui/TransformExtension.h"
#include "support/HookRecorder.h"

using engine::GameObject;
using engine::Transform;
using VondelFramework::TransformExtension;

namespace {

class TransformExtensionTest : public ::testing::Test {
  protected:
    testing_support::HookLog log;  // outlives the world, whose teardown still writes to it
    engine::World world;
    GameObject* root = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        root = world.CreateGameObject("root");
    }

    // Builds the tree from slash-separated paths under root, in order; existing prefixes are reused.
    void Build(const std::vector<const char*>& paths) {
        for (const char* path : paths) {
            GameObject* at = root;
            std::stringstream parts(path);
            // Each path part either steps into the child of that name or creates it. "A/C/x"
            // followed by "A/D" gives one A with two children, and the order of the paths sets the
            // order of the children.
            for (std::string name; std::getline(parts, name, '/');) {
                GameObject* next = nullptr;
                for (size_t i = 0; i < at->childCount() && !next; ++i)
                    if (at->child(i)->name() == name) next = at->child(i);
                at = next ? next : world.CreateGameObject(name, at);
            }
        }
    }
    static std::string PathOf(const Transform* t) {
        std::string path;
        // Stops at the object without a parent, so the root's own name is left out: x under C
        // under A gives "A/C/x".
        for (const GameObject* o = &t->gameObject(); o->parent(); o = o->parent())
            path = o->name() + (path.empty() ? "" : "/" + path);
        return path;
    }
    std::string Find(std::string_view name) {
        Transform* t = TransformExtension::FindTransformRecursive(&root->transform(), name);
        return t ? PathOf(t) : "none";
    }
};

// In the second case the root's children A and B do not match, so the search enters A, then C, and
// finds x there before it ever looks inside B.
TEST_F(TransformExtensionTest, LooksAtEachLevelsDirectChildrenFirstThenDescendsDepthFirst) {
    struct Case {
        const char* what;
        std::vector<const char*> tree;
        const char* search;
        const char* expected;
    };
    const Case cases[] = {
        {"a direct child wins over a deeper match under an earlier child",
         {"A/content", "content"},
         "content",
         "content"},
        {"the first child's whole subtree comes before the second child", {"A/C/x", "B/x"}, "x", "A/C/x"},
        {"a match only under the second child", {"A/A1/A2/A3", "A/A4", "B/target"}, "target", "B/target"},
        {"names compare exactly, letter case included", {"Content", "A/content"}, "content", "A/content"},
        {"the node searched from is not a candidate", {"A"}, "root", "none"},
        {"no match", {"A/B", "C"}, "x", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old tree is removed at once and not at the end of a frame, because no step runs
        // between cases. Each case then searches only its own tree.
        world.DestroyImmediate(root);
        root = world.CreateGameObject("root");
        Build(c.tree);
        EXPECT_EQ(Find(c.search), c.expected);
    }
}

TEST_F(TransformExtensionTest, FindsInactiveNodesAndASearchThatFailsChangesNothing) {
    Build({"A/hidden/deep", "B"});
    GameObject* hidden = root->child(0)->child(0);
    // Only the middle node is switched off; deep lies below it, so the search must enter inactive
    // nodes as well as match them.
    hidden->SetActive(false);
    EXPECT_EQ(Find("deep"), "A/hidden/deep");

    EXPECT_EQ(Find("missing"), "none");
    EXPECT_EQ(root->childCount(), 2u);
    EXPECT_EQ(root->child(0)->childCount(), 1u);
    EXPECT_FALSE(hidden->activeSelf());
    // A null start node is allowed and gives null.
    EXPECT_EQ(TransformExtension::FindTransformRecursive(nullptr, "A"), nullptr);
}

TEST_F(TransformExtensionTest, ClearChildsDestroysEveryChildLastFirstWithItsSubtreeAtTheEndOfTheFrame) {
    Build({"a/a1", "b/b1", "c/c1"});
    for (size_t i = 0; i < root->childCount(); ++i) {
        // No tag is set, and the lines expected below carry the object's name in its place. Only
        // direct children are recorded, since the order among them is what counts.
        auto* r = root->child(i)->AddComponent<testing_support::HookRecorder>();
        r->log = &log;
        r->logUpdates = false;
    }
    // Held weakly so that its end can be seen; it shows that a child takes its subtree with it.
    engine::WeakRef<GameObject> grandchild(root->child(0)->child(0));
    // Drops anything logged while the tree was set up, leaving only what the removal writes.
    log.Clear();

    TransformExtension::ClearChilds(&root->transform());
    // All three children are still attached right after the call, so code that refills the node in
    // the same frame will find the old ones there too.
    EXPECT_EQ(root->childCount(), 3u);
    world.Step(1.0 / 60);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(grandchild.get(), nullptr);
    std::vector<std::string> destroyed;
    // Keeps only the destroy lines, as other hooks may write to the log during removal.
    for (const std::string& line : log.lines)
        if (line.ends_with(":OnDestroy")) destroyed.push_back(line);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c:OnDestroy", "b:OnDestroy", "a:OnDestroy"}));
}

}  // namespace
