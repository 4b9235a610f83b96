/*
 * Checks a queue through which other threads hand callbacks to the main thread. Callbacks go in
 * through Post and run when the queue is drained, either by a direct Drain or by a World's step
 * after InstallOn. The cases cover thread and order, a callback that posts itself again, one that
 * throws, and a queue destroyed before its world. Drain's return value is compared with the number
 * of callbacks taken, a failed one included.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/MainThreadQueue.h"

namespace sdk_test {
namespace {

TEST(MainThreadQueue, CallbacksFromOtherThreadsRunOnlyInsideDrainOnTheDrainingThread) {
    sdk::MainThreadQueue queue;
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> ranOffMain{0};
    const auto mainThread = std::this_thread::get_id();

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                queue.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ranOffMain++;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // After the join no other thread touches the seen lists, so they can be read without a lock; 4
    // threads with 250 posts each leave 1000 pending.
    for (std::thread& p : posters) p.join();

    for (const auto& s : seen) EXPECT_TRUE(s.empty()) << "a callback ran before the drain";
    EXPECT_EQ(queue.pendingCount(), size_t{kThreads * kEach});
    EXPECT_EQ(queue.Drain(), size_t{kThreads * kEach});
    EXPECT_EQ(ranOffMain.load(), 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), size_t{kEach});
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(s[i], i) << "one thread's callbacks ran out of order";
    }
    EXPECT_EQ(queue.Drain(), 0u) << "each callback runs once";
}

TEST(MainThreadQueue, ACallbackPostedDuringADrainWaitsForTheNextOneAndEmptyOnesAreIgnored) {
    sdk::MainThreadQueue queue;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // Posted while the drain is running, so this copy must wait: runs reaches 1 on the first
        // drain and 2 on the second instead of looping forever.
        queue.Post(again);
    };
    queue.Post(again);
    queue.Post(nullptr);
    EXPECT_EQ(queue.pendingCount(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    sdk::MainThreadQueue queue;
    engine::log::Capture log;
    int after = 0;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ++after; });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("SDK: a main-thread callback failed: boom")) << log.text();
}

TEST(MainThreadQueue, InstalledOnAWorldItDrainsOncePerFrameAndOutlivedByTheWorldItDoesNothing) {
    engine::World world;
    int runs = 0;
    {
        auto queue = std::make_unique<sdk::MainThreadQueue>();
        queue->InstallOn(world);
        queue->Post([&] { ++runs; });
        EXPECT_EQ(runs, 0);
        world.Step(1.0 / 60);
        EXPECT_EQ(runs, 1);
        queue->Post([&] { ++runs; });
        queue->Post([&] { ++runs; });
        world.Step(1.0 / 60);
        EXPECT_EQ(runs, 3);
        queue->Post([&] { ++runs; });  // left behind when the queue goes
    }
    // The world steps on without its queue: the callback left behind is dropped and runs stays at
    // 1 + 2 = 3.
    world.Step(1.0 / 60);
    EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace sdk_test
