// The size-class pool behind routine frames and tween cores: a freed block
// comes back for the next request of its class only, spares are made
// between frames up to the busiest moment, waiting blocks are poisoned under
// ASan, and the registry's reset hands everything back.

#include "platform/core/block_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/process_state.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif
#ifdef POOL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

TEST(BlockPoolTest, RequestsFallIntoTheirClass) {
    const BlockPool pool(32, 4);  // 32, 64, 96, 128
    struct Case {
        std::size_t bytes;
        std::size_t block;  // 0: the heap
    };
    const Case cases[] = {{0, 0},   {1, 32},  {31, 32},   {32, 32}, {33, 64},
                          {64, 64}, {65, 96}, {128, 128}, {129, 0}, {4096, 0}};
    for (const Case& c : cases) EXPECT_EQ(pool.BlockSize(c.bytes), c.block) << c.bytes << " bytes";
    // A grain that is no power of two is rounded up to one.
    const BlockPool odd(48, 2);  // 64, 128
    EXPECT_EQ(odd.BlockSize(1), 64u);
    EXPECT_EQ(odd.BlockSize(65), 128u);
    EXPECT_EQ(odd.BlockSize(129), 0u);
}

TEST(BlockPoolTest, AFreedBlockServesTheNextRequestOfItsClassOnly) {
    BlockPool pool(32, 4);
    void* small = pool.Allocate(20);
    pool.Free(small, 20);
    EXPECT_EQ(pool.freeBlocks(), 1u);
    // Another class does not take it.
    void* larger = pool.Allocate(40);
    EXPECT_NE(larger, small);
    EXPECT_EQ(pool.freeBlocks(), 1u);
    // Any size of the same class does.
    void* again = pool.Allocate(32);
    EXPECT_EQ(again, small);
    EXPECT_EQ(pool.freeBlocks(), 0u);
    pool.Free(again, 32);
    pool.Free(larger, 40);
    EXPECT_EQ(pool.freeBlocks(), 2u);
}

TEST(BlockPoolTest, HeapRequestsAreNeverListed) {
    BlockPool pool(32, 4);
    void* big = pool.Allocate(500);
    ASSERT_NE(big, nullptr);
    pool.Free(big, 500);
    pool.Free(nullptr, 16);
    EXPECT_EQ(pool.freeBlocks(), 0u);
    pool.KeepSpare();
    EXPECT_EQ(pool.freeBlocks(), 0u);
}

TEST(BlockPoolTest, SparesReachTheBusiestMomentAndServeTheNextBurst) {
    BlockPool pool(64, 4);
    std::vector<void*> held;
    for (int i = 0; i < 3; ++i) held.push_back(pool.Allocate(100));
    void* small = pool.Allocate(10);  // another class: its own peak
    EXPECT_EQ(pool.freeBlocks(), 0u);
    // Three of the 128-byte class are in use, one of the 64.
    pool.KeepSpare();
    EXPECT_EQ(pool.freeBlocks(), 4u);
    // Asking again makes no more.
    pool.KeepSpare();
    EXPECT_EQ(pool.freeBlocks(), 4u);
    // A burst as busy as the last one is served from the spares.
    std::vector<void*> burst;
    for (int i = 0; i < 3; ++i) burst.push_back(pool.Allocate(128));
    EXPECT_EQ(pool.freeBlocks(), 1u);
    for (void* p : burst) pool.Free(p, 128);
    for (void* p : held) pool.Free(p, 100);
    pool.Free(small, 10);
    EXPECT_EQ(pool.freeBlocks(), 8u);
    // Six were in use at once, and six wait: nothing to top up.
    pool.KeepSpare();
    EXPECT_EQ(pool.freeBlocks(), 8u);
}

TEST(BlockPoolTest, ReleaseForgetsTheBlocksAndThePeaks) {
    BlockPool pool(32, 4);
    void* a = pool.Allocate(8);
    void* b = pool.Allocate(8);
    pool.Free(a, 8);
    pool.Free(b, 8);
    ASSERT_EQ(pool.freeBlocks(), 2u);
    pool.Release();
    EXPECT_EQ(pool.freeBlocks(), 0u);
    // The old peak of two makes no spares.
    pool.KeepSpare();
    EXPECT_EQ(pool.freeBlocks(), 0u);
}

#ifdef POOL_TEST_ASAN
TEST(BlockPoolTest, WaitingBlocksArePoisoned) {
    BlockPool pool(32, 4);
    auto* p = static_cast<char*>(pool.Allocate(40));
    EXPECT_FALSE(__asan_address_is_poisoned(p));
    pool.Free(p, 40);
    // The whole block, not only the bytes asked for.
    EXPECT_TRUE(__asan_address_is_poisoned(p));
    EXPECT_TRUE(__asan_address_is_poisoned(p + 63));
    auto* again = static_cast<char*>(pool.Allocate(64));
    ASSERT_EQ(again, p);
    EXPECT_FALSE(__asan_address_is_poisoned(again));
    EXPECT_FALSE(__asan_address_is_poisoned(again + 63));
    pool.Free(again, 64);
    EXPECT_TRUE(__asan_address_is_poisoned(again));
}
#endif

TEST(BlockPoolTest, TheRegistryResetReleasesTheGamesPools) {
    EXPECT_TRUE(ProcessState::IsRegistered("RoutineFrameBlocks"));
    EXPECT_TRUE(ProcessState::IsRegistered("TweenMemory"));
    {
        Harness h;
        GameObject& go = h.scene().CreateGameObject("Target");
        Tween::MoveX(go.transform(), 1.0f, 0.05f);
        h.Step(10);
        EXPECT_GT(TweenMemory::freeBlocks(), 0u);
    }
    ProcessState::ResetAll();
    EXPECT_EQ(TweenMemory::freeBlocks(), 0u);
}

}  // namespace
