// Lock-free single-producer single-consumer ring: the only channel between the main thread and the
// audio thread. Neither side blocks or allocates after construction; a full ring refuses the push
// and lets the producer decide what to do. Capacity is rounded up to a power of two.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace engine {

template <class T>
class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>, "items are copied with memcpy across threads");

  public:
    explicit SpscQueue(size_t minCapacity) {
        size_t capacity = 2;
        while (capacity < minCapacity) capacity <<= 1;
        mask_ = capacity - 1;
        items_ = std::make_unique<T[]>(capacity);
    }
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    size_t capacity() const { return mask_ + 1; }

    // Producer side.
    bool TryPush(const T& item) { return PushBulk(&item, 1) == 1; }
    // Pushes as many of `count` items as fit; returns how many.
    size_t PushBulk(const T* items, size_t count) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t head = head_.load(std::memory_order_acquire);
        const size_t n = std::min(count, capacity() - (tail - head));
        CopyIn(tail, items, n);
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }

    // Consumer side.
    bool TryPop(T& item) { return PopBulk(&item, 1) == 1; }
    size_t PopBulk(T* items, size_t count) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t tail = tail_.load(std::memory_order_acquire);
        const size_t n = std::min(count, tail - head);
        CopyOut(head, items, n);
        head_.store(head + n, std::memory_order_release);
        return n;
    }

    // Either side; a snapshot that may be stale by the time it is read.
    size_t SizeApprox() const {
        return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
    }

  private:
    void CopyIn(size_t at, const T* from, size_t n) {
        const size_t start = at & mask_;
        const size_t first = std::min(n, capacity() - start);
        std::memcpy(&items_[start], from, first * sizeof(T));
        std::memcpy(&items_[0], from + first, (n - first) * sizeof(T));
    }
    void CopyOut(size_t at, T* to, size_t n) const {
        const size_t start = at & mask_;
        const size_t first = std::min(n, capacity() - start);
        std::memcpy(to, &items_[start], first * sizeof(T));
        std::memcpy(to + first, &items_[0], (n - first) * sizeof(T));
    }

    // Separate cache lines so the two threads do not fight over one.
    alignas(64) std::atomic<size_t> head_{0};  // next item to read
    alignas(64) std::atomic<size_t> tail_{0};  // next slot to write
    alignas(64) size_t mask_ = 0;
    std::unique_ptr<T[]> items_;
};

}  // namespace engine
