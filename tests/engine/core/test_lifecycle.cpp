/*
 * Checks when component hooks run as objects are created, switched on and off, reparented, copied,
 * destroyed or replaced by a scene. The fixture's Make puts a HookRecorder on a new object, and
 * the recorders write "name:Hook" lines to one shared log, which the tests compare whole, so order
 * counts as much as content. Frame steps the world by a sixtieth of a second, which is where
 * Start, Update, delayed destruction and scene changes show up. Many tests clear the log after
 * their setup so that creation hooks don't mix with the ones under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/EngineComponents.h"
#include "support/HookRecorder.h"

using engine::GameObject;
using engine::World;
using testing_support::HookLog;
using testing_support::HookRecorder;
using Lines = std::vector<std::string>;

namespace {

class Lifecycle : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order of declaration, so this has to stay declared above
    // world.
    HookLog log;  // outlives the world, whose teardown still writes to it
    World world;

    void SetUp() override {
        world.MakeCurrent();
        engine::RegisterEngineComponents();  // the scene files use engine components
    }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool logUpdates = false) {
        GameObject* o = world.CreateGameObject(name, parent);
        auto r = std::make_unique<HookRecorder>();
        // The log pointer is set before AddComponent because Awake and OnEnable run inside that
        // call on an active object, and would find no log otherwise.
        r->log = &log;
        r->logUpdates = logUpdates;
        o->AddComponent(std::move(r));
        return o;
    }
    void Frame() { world.Step(1.0 / 60); }
};

// The second frame adds just one Update, which shows that Start ran once and that both Awake and
// OnEnable were done before any frame.
TEST_F(Lifecycle, AddingToAnActiveObjectRunsAwakeAndOnEnableAtOnceAndStartBeforeTheFirstUpdate) {
    Make("a", nullptr, true);
    EXPECT_EQ(log.lines, (Lines{"a:Awake", "a:OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(log.lines, (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST_F(Lifecycle, DeactivatingAnAncestorDisablesTheWholeSubtreeAndReactivatingEnablesItParentFirst) {
    GameObject* layer = Make("layer");
    GameObject* panel = Make("panel", layer);
    Make("button", panel);
    log.Clear();

    layer->SetActive(false);
    EXPECT_FALSE(panel->activeInHierarchy());
    // The panel's own flag is untouched by its ancestor: activeSelf is what was set on the object,
    // activeInHierarchy also depends on the objects above it.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(log.lines, (Lines{"layer:OnDisable", "panel:OnDisable", "button:OnDisable"}));

    log.Clear();
    layer->SetActive(true);
    EXPECT_EQ(log.lines, (Lines{"layer:OnEnable", "panel:OnEnable", "button:OnEnable"}));
}

TEST_F(Lifecycle, AChildInactiveByItsOwnFlagStaysQuietWhenItsParentActivates) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent);
    // Both flags are now off, so switching the parent back on changes the parent alone and the
    // child's own flag keeps it disabled.
    child->SetActive(false);
    parent->SetActive(false);
    log.Clear();
    parent->SetActive(true);
    EXPECT_EQ(log.lines, (Lines{"parent:OnEnable"}));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Lifecycle, AnObjectCreatedInactiveGetsAwakeOnlyAtItsFirstActivation) {
    // The template is a plain local object outside the world, so adding a component to it runs no
    // hook. The copy keeps the name "proto" and the recorder's log pointer, which is why its lines
    // land in the same log.
    GameObject proto("proto");
    proto.SetActive(false);
    proto.AddComponent<HookRecorder>()->log = &log;
    GameObject* copy = world.Instantiate(proto);
    EXPECT_TRUE(log.lines.empty());
    copy->SetActive(true);
    EXPECT_EQ(log.lines, (Lines{"proto:Awake", "proto:OnEnable"}));
}

TEST_F(Lifecycle, ReparentingRunsHooksOnlyWhenActiveInHierarchyChanges) {
    GameObject* hidden = Make("hidden");
    hidden->SetActive(false);
    GameObject* shown = Make("shown");
    GameObject* item = Make("item");
    log.Clear();

    // The item's own flag stays on throughout; it is disabled because its new parent is inactive.
    // The later move from shown to alsoShown goes between two active parents, so its state doesn't
    // change and nothing is logged.
    item->SetParent(hidden);
    EXPECT_EQ(log.lines, (Lines{"item:OnDisable"}));
    item->SetParent(shown);
    EXPECT_EQ(log.lines, (Lines{"item:OnDisable", "item:OnEnable"}));
    GameObject* alsoShown = Make("alsoShown");
    log.Clear();
    item->SetParent(alsoShown);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(item->parent(), alsoShown);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPositionByDefault) {
    GameObject* a = world.CreateGameObject("a");
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalRotation(90);
    GameObject* item = world.CreateGameObject("item");
    item->transform().SetLocalPosition({3, 4, 0});
    // The item sits at (3, 4) and the parent at (10, 0), an offset of (-7, 4). With the parent
    // turned a quarter counter-clockwise, the local position has to become (4, 7) for the item to
    // stay where it was. The tolerance covers float rounding in the rotation.
    item->SetParent(a);
    EXPECT_NEAR(item->transform().position().x, 3, 1e-4);
    EXPECT_NEAR(item->transform().position().y, 4, 1e-4);
    // With false, that local position is taken over unchanged as the world position, so x is no
    // longer 3.
    item->SetParent(nullptr, false);
    EXPECT_NE(item->transform().position().x, 3);  // the local values were kept instead
}

// Destroy only marks the object: the subtree can still be found and no hook has run until the next
// frame completes. Then the whole subtree gets OnDisable, parent first, before the first
// OnDestroy, so no object is torn down while another is still enabled.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* parent = Make("parent");
    Make("child", parent);
    engine::WeakRef<GameObject> ref(parent);
    Frame();
    log.Clear();

    world.Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(world.Find("child"), parent->child(0));
    EXPECT_TRUE(log.lines.empty());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("child"), nullptr);
    EXPECT_EQ(log.lines,
              (Lines{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"}));
}

TEST_F(Lifecycle, AComponentDisabledBeforeItsFirstFrameStartsOnlyWhenEnabledAgain) {
    GameObject* o = Make("o", nullptr, true);
    auto* r = o->GetComponent<HookRecorder>();
    // Awake and OnEnable have already run here, but Start is still owed. It stays pending while
    // the component is disabled, then runs in the first frame after enabling, ahead of Update.
    r->SetEnabled(false);
    log.Clear();
    Frame();
    EXPECT_TRUE(log.lines.empty());
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(log.lines, (Lines{"o:OnEnable", "o:Start", "o:Update"}));
}

TEST_F(Lifecycle, InstantiateDeepCopiesNamesFlagsPlacementAndComponentFields) {
    GameObject proto("root");
    proto.transform().SetLocalPosition({1, 2, 0});
    auto* rec = proto.AddComponent<HookRecorder>();
    rec->tag = "copied-tag";
    auto child = std::make_unique<GameObject>("kid");
    child->SetActive(false);
    // AddChild takes ownership of the child, so the local pointer is empty from here on.
    proto.AddChild(std::move(child));

    GameObject* copy = world.Instantiate(proto);
    ASSERT_NE(copy, &proto);
    EXPECT_EQ(copy->name(), "root");
    EXPECT_EQ(copy->transform().localPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(copy->GetComponent<HookRecorder>()->tag, "copied-tag");
    // A different address proves that the copy has its own component and doesn't share the
    // template's.
    EXPECT_NE(copy->GetComponent<HookRecorder>(), rec);
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_FALSE(copy->child(0)->activeSelf());
    EXPECT_FALSE(proto.activeInHierarchy());  // templates never run hooks
}

TEST_F(Lifecycle, ObjectsMarkedToSurviveStayWhenASceneIsReplaced) {
    GameObject* keep = Make("keep");
    keep->DontDestroyOnLoad();
    // The weak reference doesn't keep the object alive; it turns false once the object is freed,
    // so it can be tested safely after the scene change.
    engine::WeakRef<GameObject> gone(Make("gone"));
    world.LoadScene("Scenes/Boot");
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.Find("keep"), keep);
    EXPECT_NE(world.Find("Main Camera"), nullptr);
    // The scene's name is the last part of the path it was loaded from.
    EXPECT_EQ(world.activeSceneName(), "Boot");
}

TEST_F(Lifecycle, AnAsyncSceneLoadIsCheckedEachFrameAndCanBeHeldBack) {
    auto load = world.LoadSceneAsync("Scenes/Boot");
    // With activation held back, progress still climbs to 0.9 but isDone stays false and none of
    // the scene's objects appear. Once it is allowed, a single frame finishes the load.
    load->allowSceneActivation = false;
    // The file is read on another thread; frames here take no time, so give it real time.
    for (int i = 0; i < 500 && load->progress < 0.9f; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(world.Find("Main Camera"), nullptr);
    load->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(world.Find("Main Camera"), nullptr);
}

}  // namespace

// A service created lazily inside a system adds its own system while the list is being walked.
TEST_F(Lifecycle, ASystemAddedWhileSystemsRunKeepsTheRunningOneIntactAndRunsFromTheNextFrame) {
    std::vector<std::string> calls;
    // Captured by copy, so the string lives inside the stored system function itself. If adding
    // systems moved or freed that function while it runs, the string would go with it.
    std::string capturedByTheRunningSystem = "still here";
    world.AddSystem(engine::FrameStage::PreUpdate, [&, capturedByTheRunningSystem](World& w) {
        for (int i = 0; i < 64; ++i)  // enough to regrow any list
            w.AddSystem(engine::FrameStage::PostFrame, [](World&) {});
        // Reading the capture after the 64 additions is the point of the test; before them, it
        // would prove nothing.
        calls.push_back(capturedByTheRunningSystem);
    });
    world.Step(0.01);
    world.Step(0.01);
    EXPECT_EQ(calls, (Lines{"still here", "still here"}));
}
