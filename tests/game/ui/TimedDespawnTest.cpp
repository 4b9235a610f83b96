/*
 * Checks two components that end an object's showing after a delay: AutoDeSpawn gives it back to
 * the pool, while AutoDisable only hides it. Both are added to the template, so they must be set
 * up before SpawnSpark makes a copy. Since a hidden object looks the same in both cases, IsStored
 * tells them apart by spawning once more and seeing whether the same object returns.
 */
#include <gtest/gtest.h>

#include "PoolTestWorld.h"
#include "game/ui/AutoDeSpawn.h"
#include "game/ui/AutoDisable.h"

using engine::GameObject;
using VondelFramework::AutoDeSpawn;
using VondelFramework::AutoDisable;
using VondelFramework::SimplePool;

namespace {

class TimedDespawnTest : public pool_testing::PoolTestWorld {
  protected:
    std::unique_ptr<GameObject> spark = MakeTemplate("Spark");

    AutoDeSpawn* WithAutoDeSpawn(float timeDelay, float probalityNoDespawn, bool ignoreTimescale = false) {
        auto* c = spark->AddComponent<AutoDeSpawn>();
        c->timeDelay = timeDelay;
        c->probalityNoDespawn = probalityNoDespawn;
        c->ignoreTimescale = ignoreTimescale;
        return c;
    }
    AutoDisable* WithAutoDisable(float timeDelay) {
        auto* c = spark->AddComponent<AutoDisable>();
        c->timeDelay = timeDelay;
        return c;
    }
    GameObject* SpawnSpark() { return SimplePool::Spawn(spark.get(), {}, 0); }
    // Given back, rather than just hidden: the next hand-out reuses it.
    bool IsStored(GameObject* obj) {
        // The probe changes the pool: if obj was not stored, a new copy is made and left there. It
        // therefore belongs at the end of a check.
        GameObject* next = SpawnSpark();
        const bool reused = next == obj;
        SimplePool::Despawn(next);
        return reused;
    }
};

TEST_F(TimedDespawnTest, AutoDeSpawnGivesBackAfterTheDelayOnlyWhenProbalityNoDespawnIsNotAboveZero) {
    struct Case {
        float probalityNoDespawn;
        bool givenBack;
    };
    for (Case c : {Case{-1, true}, Case{0, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.probalityNoDespawn);
        // Each round needs an empty pool and a new template, or it would reuse a copy with the old
        // settings and add a second component to the old template.
        SimplePool::Clear();
        spark = MakeTemplate("Spark");
        WithAutoDeSpawn(0.5f, c.probalityNoDespawn);
        GameObject* s = SpawnSpark();

        // Runs to 0.375 s and then to exactly 0.5 s, so the object must stay up to the delay and
        // go on reaching it.
        Run(0.375);
        EXPECT_TRUE(s->activeSelf());
        Run(0.125);
        EXPECT_EQ(s->activeSelf(), !c.givenBack);
        // The long extra run shows that the object kept at 0.5 is kept for good and not merely
        // given back late.
        Run(5);
        EXPECT_EQ(s->activeSelf(), !c.givenBack);
        if (c.givenBack) {
            EXPECT_TRUE(IsStored(s));
        }
    }
}

TEST_F(TimedDespawnTest, IgnoringTheTimeScaleCountsRealTimeWhileTheGameIsPaused) {
    for (bool ignoreTimescale : {true, false}) {
        SCOPED_TRACE(ignoreTimescale);
        SimplePool::Clear();
        spark = MakeTemplate("Spark");
        WithAutoDeSpawn(0.5f, -1, ignoreTimescale);
        GameObject* s = SpawnSpark();
        world.SetTimeScale(0);
        // One real second is twice the delay, but no game time passes, so only the copy that
        // ignores the time scale is hidden.
        Run(1);
        EXPECT_EQ(s->activeSelf(), !ignoreTimescale);
        world.SetTimeScale(1);
    }
}

TEST_F(TimedDespawnTest, AutoDisableHidesWithoutGivingBackAndAnEarlierHideCancelsTheWait) {
    WithAutoDisable(0.5f);
    GameObject* s = SpawnSpark();
    Run(0.25);
    s->SetActive(false);
    Run(0.125);
    s->SetActive(true);  // at 0.375: a fresh wait, due at 0.875
    // The clock is at 0.75 s. A first wait still running would have hidden the object at 0.5 s.
    Run(0.375);
    EXPECT_TRUE(s->activeSelf()) << "the first wait was not cancelled";
    Run(0.125);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_FALSE(IsStored(s));
}

}  // namespace
