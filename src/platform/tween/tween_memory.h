#pragma once
// Recycled memory for tween cores and their sequences' lists. Effects start
// tweens whenever a block dies, inside fixed steps; a core made there would
// otherwise cost a heap allocation each time. Blocks come back to free lists
// by size when the last handle (shared or weak) to a core lets go, and the
// next core is built fresh in them: a reused block holds a new core, exactly
// as new, and no handle to the old core exists any more (handles own their
// core, so a block is recycled only when none is left).

#include <cstddef>
#include <memory>

class TweenMemory {
  public:
    // Blocks of up to kLargest bytes are recycled; larger ones go to the heap.
    static constexpr std::size_t kGrain = 32;
    static constexpr std::size_t kLargest = 1024;

    static void* Allocate(std::size_t bytes);
    static void Free(void* p, std::size_t bytes) noexcept;
    // Blocks waiting for reuse, all sizes together.
    static std::size_t freeBlocks();
    // Keeps as many blocks of each size waiting as were ever in use at once,
    // so that a burst up to twice the busiest moment so far allocates
    // nothing. The tween phase calls it every frame, outside fixed steps.
    static void KeepSpare();
    // Hands the waiting blocks back to the heap (and forgets the peaks).
    static void Release();
};

// An allocator over TweenMemory, for allocate_shared and containers.
template <class T>
struct TweenAllocator {
    using value_type = T;
    TweenAllocator() = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(TweenMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { TweenMemory::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TweenAllocator<U>&) const noexcept {
        return true;
    }
};

// A core in recycled memory.
template <class T>
std::shared_ptr<T> MakeTweenCore() {
    return std::allocate_shared<T>(TweenAllocator<T>{});
}
