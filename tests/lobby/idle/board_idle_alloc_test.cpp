// Idle frames of the lobby board allocate nothing: with 49 pieces showing,
// after a merge has played out and while nothing moves, a frame makes no
// heap allocation.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../board_fixture.h"

// ---------------------------------------------------------------- counting

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

// Allocations made while one is alive.
class Counting {
  public:
    Counting() {
        g_allocations = 0;
        g_counting = true;
    }
    ~Counting() { g_counting = false; }
    long count() const { return g_allocations.load(); }
};
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// ---------------------------------------------------------------- the board

namespace {

TEST(BoardIdleFrames, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counting.count(), 1);
}

TEST(BoardIdleFrames, AFullBoardAllocatesNothingWhenIdle) {
    BoardFixture f;
    std::array<int, 49> levels{};
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int>(i % 40) + 1;
    levels[47] = 0;
    levels[48] = 0;
    levels[45] = 5;
    levels[46] = 5;
    f.Show(levels);
    f.Drag(45, 46);  // a merge, its tweens and its notifications
    f.h.Advance(2.0);
    ASSERT_EQ(GameDataManager::itemLevels[46], 6);
    Counting counting;
    f.h.Step(60);
    EXPECT_EQ(counting.count(), 0);
}

}  // namespace
