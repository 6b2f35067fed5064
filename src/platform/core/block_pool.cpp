/*
 * Hands out memory blocks rounded up to a size class and keeps freed ones on a list per class for
 * the next request. Sizes no class covers pass straight through to the global heap. Blocks carry
 * no header, so the size given to Free is what leads a block back to its class. Counts of blocks
 * in use and their peak tell KeepSpare how many to hold ready.
 */
#include "platform/core/block_pool.h"

#include <bit>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TREVANTA_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREVANTA_POOL_ASAN 1
#endif
#endif
#ifdef TREVANTA_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// A grain of 24 becomes 32 with a shift of 5, and 0 becomes 1. The shift is computed from grain_,
// which must therefore be declared before it.
BlockPool::BlockPool(std::size_t grain, std::size_t classes)
    : grain_(std::bit_ceil(grain == 0 ? std::size_t{1} : grain)),
      shift_(static_cast<unsigned>(std::countr_zero(grain_))),
      classes_(classes) {}

BlockPool::~BlockPool() {
    Release();
}

std::size_t BlockPool::ClassOf(std::size_t bytes) const {
    if (bytes == 0) return classes_.size();
    // With a grain of 32, sizes 1 to 32 give class 0 and 33 gives class 1. Zero is handled above
    // because the subtraction would wrap around.
    const std::size_t c = ((bytes + grain_ - 1) >> shift_) - 1;
    return c < classes_.size() ? c : classes_.size();
}

std::size_t BlockPool::BlockSize(std::size_t bytes) const {
    const std::size_t c = ClassOf(bytes);
    return c < classes_.size() ? (c + 1) * grain_ : 0;
}

void* BlockPool::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (c == classes_.size()) return ::operator new(bytes);
    SizeClass& sc = classes_[c];
    if (++sc.inUse > sc.peak) sc.peak = sc.inUse;
    // A new block has the full class size, not the requested one, so any later request of the
    // class can reuse it.
    if (sc.free.empty()) return ::operator new((c + 1) * grain_);
    void* p = sc.free.back();
    sc.free.pop_back();
    POOL_UNPOISON(p, (c + 1) * grain_);
    return p;
}

// The size must fall in the same class as at Allocate; otherwise the block would land on a list of
// another size.
void BlockPool::Free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(bytes);
    if (c == classes_.size()) {
        ::operator delete(p);
        return;
    }
    SizeClass& sc = classes_[c];
    // Release zeroes the count while blocks may still be out, so a late Free must not take it
    // below zero.
    if (sc.inUse > 0) --sc.inUse;
    // Growing the list can throw, and this method is noexcept; the block then goes back to the
    // heap instead.
    try {
        sc.free.push_back(p);
    } catch (...) {
        ::operator delete(p);
        return;
    }
    POOL_POISON(p, (c + 1) * grain_);
}

std::size_t BlockPool::freeBlocks() const {
    std::size_t n = 0;
    for (const SizeClass& sc : classes_) n += sc.free.size();
    return n;
}

void BlockPool::KeepSpare() {
    for (std::size_t c = 0; c < classes_.size(); ++c) {
        SizeClass& sc = classes_[c];
        // With a peak of 4 and one block waiting, three are added, whatever number is in use now.
        if (sc.free.size() >= sc.peak) continue;
        // Room to take back every block of the class without growing.
        sc.free.reserve(sc.inUse + 2 * sc.peak);
        while (sc.free.size() < sc.peak) {
            void* p = ::operator new((c + 1) * grain_);
            POOL_POISON(p, (c + 1) * grain_);
            sc.free.push_back(p);
        }
    }
}

void BlockPool::Release() {
    for (std::size_t c = 0; c < classes_.size(); ++c) {
        SizeClass& sc = classes_[c];
        sc.inUse = 0;
        sc.peak = 0;
        for (void* p : sc.free) {
            // Poisoning must be lifted before the heap takes the block back.
            POOL_UNPOISON(p, (c + 1) * grain_);
            ::operator delete(p);
        }
        sc.free.clear();
        sc.free.shrink_to_fit();
    }
}
