/*
 * Checks that the pause, resume and restart events change the pause flag and the time scale by
 * themselves, through handlers that are in place before a test adds its own. Raising an event runs
 * its listeners at once, so each test raises and then reads the state directly; slot events also
 * carry a pointer to their listeners.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/GameEvents.h"
#include "game/core/GeneralVariables.h"

namespace game {
namespace {

class GameEventsTest : public ::testing::Test {
  protected:
    void SetUp() override { world.MakeCurrent(); }

    engine::World world;
    // Declared before events, which is given its address: members are built in this order and
    // destroyed in reverse.
    GeneralVariables vars{nullptr};
    GameEvents events{nullptr, &vars};
};

TEST_F(GameEventsTest, DefaultHandlersSetPauseFlagAndTimeScale) {
    struct Case {
        const char* name;
        std::function<void(GameEvents&)> raise;
        bool paused;
        float timeScale;
    };
    // The cases share one fixture and run in order: resume and restart each follow a pause, so
    // both have a paused state to undo.
    const Case cases[] = {
        {"onPauseGame", [](GameEvents& e) { e.onPauseGame.Raise(); }, true, 0.0f},
        {"onResumeGame", [](GameEvents& e) { e.onResumeGame.Raise(); }, false, 1.0f},
        {"onPauseGame", [](GameEvents& e) { e.onPauseGame.Raise(); }, true, 0.0f},
        {"onRestart", [](GameEvents& e) { e.onRestart.Raise(); }, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise(events);
        EXPECT_EQ(vars.isPauseGame, c.paused);
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    }
}

TEST_F(GameEventsTest, DefaultHandlerRunsBeforeLaterListeners) {
    bool sawPaused = false;
    // The pause handler sets 0, so a listener that never ran leaves -1 here and fails the check.
    float sawScale = -1;
    events.onPauseGame.Add([&] {
        sawPaused = vars.isPauseGame;
        sawScale = engine::Time::timeScale();
    });
    events.onPauseGame.Raise();
    EXPECT_TRUE(sawPaused);
    EXPECT_EQ(sawScale, 0.0f);
}

TEST_F(GameEventsTest, SlotEventsPassTheSlotAndActionsWithoutListenersDoNothing) {
    auto* slot = reinterpret_cast<SlotBeatController*>(&vars);  // only the pointer travels
    std::vector<SlotBeatController*> seen;
    events.onAddNewBeat.Add([&](SlotBeatController* s) { seen.push_back(s); });
    events.onAddNewBeat.Raise(slot);
    events.onRemoveBeat.Raise(slot);
    events.onLeaveGame.Raise();
    EXPECT_EQ(seen, (std::vector<SlotBeatController*>{slot}));
    EXPECT_FALSE(events.onLeaveGame.HasListeners());
    EXPECT_TRUE(events.onRestart.HasListeners());  // the default handler
}

TEST(GameEventsWithoutState, DefaultsStillDriveTheTimeScale) {
    engine::World world;
    world.MakeCurrent();
    // No GeneralVariables is given here; the handlers must drive the time scale without a pause
    // flag to set.
    GameEvents events(nullptr);
    events.onPauseGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    events.onRestart.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game
