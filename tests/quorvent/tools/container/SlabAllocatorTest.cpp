/*
 * Exercises an allocator used by standard containers and by allocate_shared. Two interleaved lists
 * check that live values survive while other blocks are freed and reused, a type aligned to 64
 * bytes checks the addresses, and shared objects released on a second thread check destruction and
 * later allocation.
 */
#include "quorvent/tools/container/SlabAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <thread>
#include <vector>

namespace quorvent::tools::container {
namespace {

struct alignas(64) Wide {
    std::uint64_t value = 0;
};

struct Tracked {
    explicit Tracked(int& alive) : alive(alive) { ++alive; }
    ~Tracked() { --alive; }
    int& alive;
};

TEST(SlabAllocatorTest, ObjectsKeepTheirValuesWhileOthersComeAndGo) {
    // A node-based list allocates one element at a time: every node comes from a slab.
    std::list<std::uint64_t, SlabAllocator<std::uint64_t>> kept;
    // Nodes of this list are allocated and freed between those of kept, so a block handed out
    // while still in use would spoil a kept value.
    std::list<std::uint64_t, SlabAllocator<std::uint64_t>> churned;
    for (std::uint64_t i = 0; i < 5000; ++i) {
        kept.push_back(i * 3);
        churned.push_back(i);
        if (i % 3 == 0) {
            churned.pop_front();
        }
    }
    std::uint64_t expected = 0;
    for (const std::uint64_t value : kept) {
        ASSERT_EQ(value, expected);
        expected += 3;
    }
    // Arrays go to the heap and hold their values as well.
    std::vector<std::uint64_t, SlabAllocator<std::uint64_t>> array(1000, 7);
    EXPECT_EQ(array[999], 7u);
}

TEST(SlabAllocatorTest, OverAlignedObjectsAreAligned) {
    std::vector<std::shared_ptr<Wide>> wides;
    for (int i = 0; i < 300; ++i) {
        wides.push_back(std::allocate_shared<Wide>(SlabAllocator<Wide>()));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wides.back().get()) % 64, 0u);
    }
}

TEST(SlabAllocatorTest, SharedObjectsAreDestroyedAndBlocksFreedOnAnotherThreadServeIt) {
    int alive = 0;
    std::vector<std::shared_ptr<Tracked>> made;
    for (int i = 0; i < 1000; ++i) {
        made.push_back(std::allocate_shared<Tracked>(SlabAllocator<Tracked>(), alive));
    }
    EXPECT_EQ(alive, 1000);
    // join() returns only when the thread has finished, so made and the plain int alive are used
    // by one thread at a time and need no lock.
    std::thread([&made] { made.clear(); }).join();
    EXPECT_EQ(alive, 0);
    for (int i = 0; i < 1000; ++i) {
        made.push_back(std::allocate_shared<Tracked>(SlabAllocator<Tracked>(), alive));
    }
    EXPECT_EQ(alive, 1000);
}

} // namespace
} // namespace quorvent::tools::container
