/*
 * Checks a bounded queue between one pushing and one popping thread: first its order and limits on
 * a single thread, then bulk copies across the end of the ring, then two threads running at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/audio/SpscQueue.h"

namespace engine {
namespace {

TEST(SpscQueue, KeepsOrderAndRefusesWhenFull) {
    SpscQueue<int> q(3);  // rounds up to 4
    ASSERT_EQ(q.capacity(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.TryPush(i));
    EXPECT_FALSE(q.TryPush(99));
    int v = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.TryPop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(q.TryPop(v));
}

TEST(SpscQueue, BulkTransfersWrapAroundTheEnd) {
    SpscQueue<int> q(8);
    int sink[8];
    const int first[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(q.PushBulk(first, 6), 6u);
    ASSERT_EQ(q.PopBulk(sink, 5), 5u);
    const int second[9] = {7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Six pushed and five popped leave one item, so 7 of the 8 slots are free: 7 to 13 go in, 14
    // and 15 are left out.
    EXPECT_EQ(q.PushBulk(second, 9), 7u);  // one slot still holds 6
    ASSERT_EQ(q.PopBulk(sink, 8), 8u);
    const int expected[8] = {6, 7, 8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(sink[i], expected[i]);
}

TEST(SpscQueue, TwoThreadsSeeEveryItemOnceInOrder) {
    SpscQueue<uint64_t> q(64);  // small, so both sides keep hitting full and empty
    constexpr uint64_t kItems = 2'000'000;
    std::thread producer([&] {
        for (uint64_t i = 0; i < kItems;)
            if (q.TryPush(i)) ++i;
    });
    uint64_t expected = 0;
    bool inOrder = true;
    uint64_t batch[16];
    while (expected < kItems) {
        const size_t n = q.PopBulk(batch, 16);
        // An empty queue gives n = 0 and the loop polls again. `expected` advances even after a
        // mismatch, so the loop still ends.
        for (size_t k = 0; k < n; ++k) inOrder &= batch[k] == expected++;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(q.SizeApprox(), 0u);
}

}  // namespace
}  // namespace engine
