/*
 * Checks the object pool behind Spawn and Despawn. Spawn hands out the stored copy of a template
 * that was given back last, or makes a new one with the next serial number in its name; Despawn
 * deactivates a copy and stores it. The pools are static state that outlives a world, so the tests
 * also cover Clear, objects destroyed while stored, and a world that has gone. The serial in a
 * name is the main evidence: a new number means that nothing stored was reused.
 */
#include <gtest/gtest.h>

#include "PoolTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/ui/PoolMember.h"

using engine::GameObject;
using engine::WeakRef;
using testing_support::HookRecorder;
using VondelFramework::SimplePool;
using Lines = std::vector<std::string>;

namespace {

class SimplePoolTest : public pool_testing::PoolTestWorld {
  protected:
    std::unique_ptr<GameObject> coin = MakeTemplate("Coin");

    GameObject* SpawnCoin() { return SimplePool::Spawn(coin.get(), {}, 0); }
};

TEST_F(SimplePoolTest, NamesNewObjectsByTemplateAndSerialAndReusesTheLastGivenBackFirst) {
    GameObject* c1 = SpawnCoin();
    GameObject* c2 = SpawnCoin();
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->name(), "Coin (1)");
    EXPECT_EQ(c2->name(), "Coin (2)");
    EXPECT_EQ(c1->parent(), nullptr);
    EXPECT_NE(c1->GetComponent<VondelFramework::PoolMember>(), nullptr);

    // c1 is given back last, so it must come out first. The third spawn finds the store empty and
    // carries on the numbering with 3.
    SimplePool::Despawn(c2);
    SimplePool::Despawn(c1);
    EXPECT_FALSE(c1->activeSelf());
    EXPECT_FALSE(c2->activeSelf());

    EXPECT_EQ(SpawnCoin(), c1);
    EXPECT_EQ(SpawnCoin(), c2);
    EXPECT_EQ(SpawnCoin()->name(), "Coin (3)");
    EXPECT_TRUE(c1->activeSelf());
    EXPECT_TRUE(c2->activeSelf());
}

TEST_F(SimplePoolTest, PlacesEveryHandOutAndRunsCreationHooksOnceAndShownHooksEachTime) {
    auto recorder = std::make_unique<HookRecorder>();
    recorder->log = &log;
    recorder->tag = "coin";
    recorder->logUpdates = false;
    // The recorder sits on the template, so each copy made from it carries one that writes to the
    // same log.
    coin->AddComponent(std::move(recorder));

    GameObject* c = SimplePool::Spawn(coin.get(), {1, 2, 0}, 30);
    EXPECT_EQ(c->transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(c->transform().rotation(), 30);
    SimplePool::Despawn(c);
    EXPECT_EQ(SimplePool::Spawn(coin.get(), {-4, 5, 0}, 90), c);
    EXPECT_EQ(c->transform().position(), (engine::Vec3{-4, 5, 0}));
    EXPECT_FLOAT_EQ(c->transform().rotation(), 90);
    // Two hand-outs of one object give a single Awake but two OnEnable lines, so set-up that must
    // be repeated for each use belongs in OnEnable.
    EXPECT_EQ(log.lines, (Lines{"coin:Awake", "coin:OnEnable", "coin:OnDisable", "coin:OnEnable"}));
}

TEST_F(SimplePoolTest, LastActiveObjectIsForgottenAfterAnyGiveBackOfThatTemplateOnly) {
    auto gem = MakeTemplate("Gem");
    EXPECT_EQ(SimplePool::GetLastActiveobj(coin.get()), nullptr);  // no pool yet

    GameObject* a = SpawnCoin();
    GameObject* b = SpawnCoin();
    GameObject* g = SimplePool::Spawn(gem.get(), {}, 0);
    EXPECT_EQ(SimplePool::GetLastActiveobj(coin.get()), b);

    // The last one handed out is b, yet giving back a clears the record as well. A null result
    // therefore does not mean that no copy is in use; b still is.
    SimplePool::Despawn(a);  // not the last one handed out, still clears it
    EXPECT_EQ(SimplePool::GetLastActiveobj(coin.get()), nullptr);
    EXPECT_EQ(SimplePool::GetLastActiveobj(gem.get()), g);

    EXPECT_EQ(SpawnCoin(), a);
    EXPECT_EQ(SimplePool::GetLastActiveobj(coin.get()), a);
}

TEST_F(SimplePoolTest, GivingBackTwiceStoresOnceButAForcedGiveBackStoresAnInactiveObject) {
    GameObject* a = SpawnCoin();
    SimplePool::Despawn(a);
    // The second call finds the object inactive and does nothing. Stored twice, it would be handed
    // to two users at once, and the second spawn below would return it again.
    SimplePool::Despawn(a);
    EXPECT_EQ(SpawnCoin(), a);
    EXPECT_EQ(SpawnCoin()->name(), "Coin (2)");  // a was not stored a second time

    GameObject* hidden = SpawnCoin();  // Coin (3), hidden by other code rather than given back
    hidden->SetActive(false);
    // A plain give-back takes an inactive object for one already stored and skips it, so the next
    // spawn has to make Coin (4). Passing true skips that check.
    SimplePool::Despawn(hidden);
    EXPECT_EQ(SpawnCoin()->name(), "Coin (4)");
    SimplePool::Despawn(hidden, true);
    EXPECT_EQ(SpawnCoin(), hidden);
}

TEST_F(SimplePoolTest, GivingBackAnObjectNoPoolMadeLogsItsNameAndDestroysIt) {
    GameObject* stray = world.CreateGameObject("Stray");
    // The weak reference lets the test see the destruction; the raw pointer could not be used
    // after the step that carries it out.
    WeakRef<GameObject> ref(stray);
    engine::log::Capture capture;
    SimplePool::Despawn(stray);
    EXPECT_TRUE(capture.Contains("Object 'Stray' wasn't spawned from a pool. Destroying it instead."));
    world.Step(kStep);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(SimplePoolTest, StoredObjectsDestroyedByOtherCodeAreSkipped) {
    GameObject* a = SpawnCoin();
    GameObject* b = SpawnCoin();
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    // b was stored last and is next in line, so the spawn has to pass over its dead entry to reach
    // a. Numbering then goes on at 3, since destroyed copies do not free their serials.
    world.Destroy(b);
    world.Step(kStep);

    EXPECT_EQ(SpawnCoin(), a);
    EXPECT_EQ(SpawnCoin()->name(), "Coin (3)");
}

TEST_F(SimplePoolTest, ClearForgetsPoolsAndTheirObjectsGoBackAsStrays) {
    GameObject* a = SpawnCoin();
    SimplePool::Clear();
    EXPECT_EQ(SimplePool::GetLastActiveobj(coin.get()), nullptr);
    // Numbering starts again, so this object has the same name as a. The name does not decide
    // membership: a belongs to the forgotten pool and is destroyed as a stray.
    EXPECT_EQ(SpawnCoin()->name(), "Coin (1)");

    WeakRef<GameObject> ref(a);
    engine::log::Capture capture;
    SimplePool::Despawn(a);
    EXPECT_TRUE(capture.Contains("Object 'Coin (1)' wasn't spawned from a pool."));
    world.Step(kStep);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(SimplePoolTest, ObjectsStoredInAWorldThatIsGoneAreNotHandedOutAgain) {
    {
        engine::World other;
        other.MakeCurrent();
        // Coin (1) is stored in a world that ends with this block, while the pool and its counter
        // live on; the next copy is therefore Coin (2).
        SimplePool::Despawn(SpawnCoin());
    }
    // New objects are made in the current world, so the fixture's world has to be made current
    // again before spawning.
    world.MakeCurrent();
    GameObject* c = SpawnCoin();
    EXPECT_EQ(c->name(), "Coin (2)");
    EXPECT_EQ(c->world(), &world);
}

}  // namespace
