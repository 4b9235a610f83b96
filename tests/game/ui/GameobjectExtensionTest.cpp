/*
 * Registers several pointer handlers on one object through AddEventTriggerEvent, then fires the
 * events by hand on the EventTrigger it created. The handlers write their names into `calls`, so
 * the vector shows both which ones ran and in what order. No input or frame step is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventTrigger.h"
#include "game/ui/GameobjectExtension.h"

using engine::PointerEventData;
using engine::PointerEventKind;
using VondelFramework::GameobjectExtension;

namespace {

TEST(GameobjectExtensionTest, HandlersOfOneKindAddUpOnOneReceiverAndRunInTheOrderAdded) {
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* button = world.CreateGameObject("bt_beat");
    std::vector<std::string> calls;
    GameobjectExtension::AddEventTriggerEvent(button, PointerEventKind::PointerDown,
                                              [&](PointerEventData&) { calls.push_back("first"); });
    GameobjectExtension::AddEventTriggerEvent(button, PointerEventKind::PointerDown,
                                              [&](PointerEventData&) { calls.push_back("second"); });
    GameobjectExtension::AddEventTriggerEvent(button, PointerEventKind::PointerClick,
                                              [&](PointerEventData&) { calls.push_back("click"); });

    // Three registrations of two kinds must share a single component; a receiver per call would
    // make the count 3 and leave GetComponent with only part of the handlers.
    ASSERT_EQ(button->componentCount(), 1u);
    auto* trigger = button->GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    PointerEventData event;
    trigger->OnPointerDown(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // Emptied so that the click is seen to run its own handler and neither of the two for pointer
    // down.
    calls.clear();
    trigger->OnPointerClick(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
}

}  // namespace
