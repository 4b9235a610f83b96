/*
 * Pins down how an Action calls its listeners: in the order added, once per addition, with removal
 * by object and method or by the id Add returns. Callbacks mostly write to a local log, which is
 * compared with the expected sequence after Raise. The later tests change or raise an action from
 * inside its own callbacks: a removal already holds for callbacks not yet reached, while an
 * addition waits for the next raise.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/Action.h"

namespace game {
namespace {

// Borrows the log, which must outlive every raise that reaches the listener.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(Action, RunsInOrderAddedAndDuplicatesRunOncePerOccurrence) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Action<int> action;
    action.Add(&a, &Listener::OnEvent);
    action.Add(&b, &Listener::OnEvent);
    action.Add(&a, &Listener::OnEvent);
    action.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    // Removing by (object, method) takes away one occurrence: the most recently added.
    log.clear();
    EXPECT_TRUE(action.Remove(&a, &Listener::OnEvent));
    action.Raise(2);
    // The order shows which occurrence went: had the first been removed, this would read b2, a2.
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

    log.clear();
    EXPECT_TRUE(action.Remove(&a, &Listener::OnEvent));
    EXPECT_FALSE(action.Remove(&a, &Listener::OnEvent));
    action.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

TEST(Action, RemoveByIdTakesExactlyThatOccurrence) {
    std::vector<int> log;
    Action<> action;
    // The inner lambda copies v, because the parameter is gone by the time the callback runs.
    auto push = [&log](int v) { return [&log, v] { log.push_back(v); }; };
    const ActionListenerId first = action.Add(push(1));
    action.Add(push(2));
    const ActionListenerId third = action.Add(push(3));
    EXPECT_NE(first, third);
    EXPECT_TRUE(action.Remove(first));
    EXPECT_FALSE(action.Remove(first));
    // Zero is no listener's id; Add returns it for an empty callback.
    EXPECT_FALSE(action.Remove(ActionListenerId{0}));
    action.Raise();
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
    EXPECT_EQ(action.Count(), 2u);
    EXPECT_EQ(action.Add(Action<>::Callback{}), 0u);  // an empty callback is not added
    EXPECT_EQ(action.Count(), 2u);
}

TEST(Action, RaiseIsReentrantAndTheInnerRaiseCompletesFirst) {
    std::vector<std::string> log;
    Action<int> outer;
    Action<> inner;
    inner.Add([&] { log.push_back("inner"); });
    outer.Add([&](int depth) {
        log.push_back("outer-a" + std::to_string(depth));
        // Only depth 0 raises again, which ends the recursion. The nested raise runs the whole
        // list, so outer-b1 comes before outer-b0.
        if (depth == 0) {
            inner.Raise();
            outer.Raise(1);  // the same action, raised from its own callback
        }
    });
    outer.Add([&](int depth) { log.push_back("outer-b" + std::to_string(depth)); });
    outer.Raise(0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-a0", "inner", "outer-a1", "outer-b1", "outer-b0"}));
}

TEST(Action, ChangesDuringARaiseTakeEffectSafely) {
    std::vector<std::string> log;
    Action<> action;
    // Captured by reference, since the id is known only after the first callback has been added.
    ActionListenerId later = 0;
    action.Add([&] {
        log.push_back("first");
        action.Remove(later);                         // not yet run: must not run now
        action.Add([&] { log.push_back("added"); });  // waits for the next raise
    });
    later = action.Add([&] { log.push_back("later"); });
    action.Add([&] { log.push_back("last"); });

    action.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    // Three added, one removed, one added during the raise: 3 - 1 + 1 = 3.
    EXPECT_EQ(action.Count(), 3u);

    log.clear();
    action.Raise();
    // The callback added by this raise waits too.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "added"}));
}

TEST(Action, AListenerRemovingItselfMidRaiseStopsAfterThatCall) {
    int calls = 0;
    Action<> action;
    ActionListenerId self = 0;
    self = action.Add([&] {
        ++calls;
        action.Remove(self);
    });
    action.Raise();
    action.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(action.HasListeners());
}

TEST(Action, AThrowingCallbackLeavesTheListConsistent) {
    std::vector<int> log;
    Action<> action;
    ActionListenerId doomed = 0;
    action.Add([&] {
        // Removes before throwing, so the removal is still pending when the exception leaves the
        // raise.
        action.Remove(doomed);
        throw std::runtime_error("listener fault");
    });
    doomed = action.Add([&] { log.push_back(2); });
    EXPECT_THROW(action.Raise(), std::runtime_error);
    // The raise has ended: the marked removal is swept and later changes apply at once.
    EXPECT_EQ(action.Count(), 1u);
    action.Add([&] { log.push_back(3); });
    EXPECT_THROW(action.Raise(), std::runtime_error);
    // Empty after both raises: the first callback throws each time, before the one that logs 3 is
    // reached.
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace game
