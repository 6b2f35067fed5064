#pragma once
// Recycled blocks in size classes, for objects made inside fixed steps
// (routine frames, tween cores) that would otherwise cost a heap allocation
// each time. A freed block goes back to the free list of its class; the next
// request of that class takes it. Between frames KeepSpare tops the lists up
// to the busiest moment so far, so a warm game allocates nothing in a step.
// Requests of zero bytes or over the largest class go to the heap.
//
// The free blocks are listed outside themselves, so under ASan they stay
// poisoned while they wait and a use after free is still caught.
//
// A pool that lives for the process is made with new and never destroyed
// (blocks may be freed during exit) and registers Release with the
// process-state registry beside it.

#include <cstddef>
#include <vector>

class BlockPool {
  public:
    // Classes of grain, 2 * grain, ... classes * grain bytes; the grain is a
    // power of two (another is rounded up to one), so a class is one shift.
    BlockPool(std::size_t grain, std::size_t classes);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* Allocate(std::size_t bytes);
    // bytes as given to Allocate.
    void Free(void* p, std::size_t bytes) noexcept;

    // Blocks waiting for reuse, all sizes together.
    std::size_t freeBlocks() const;
    // The block size a request of `bytes` gets; 0 for one that goes to the heap.
    std::size_t BlockSize(std::size_t bytes) const;
    // Keeps as many blocks of each class waiting as were ever in use at once,
    // with room in the list to take back twice that without growing. Call it
    // between frames, never inside a fixed step.
    void KeepSpare();
    // Hands the waiting blocks back to the heap and forgets the peaks.
    void Release();

  private:
    struct SizeClass {
        std::vector<void*> free;
        std::size_t inUse = 0;
        std::size_t peak = 0;  // most in use at once
    };
    // Index of the class for `bytes`, or classes_.size() for the heap.
    std::size_t ClassOf(std::size_t bytes) const;

    std::size_t grain_;
    unsigned shift_;  // log2 of grain_
    std::vector<SizeClass> classes_;
};
