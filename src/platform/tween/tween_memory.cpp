#include "platform/tween/tween_memory.h"

#include <new>
#include <vector>

#include "platform/core/process_state.h"

#if defined(__SANITIZE_ADDRESS__)
#define TREVANTA_TWEEN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREVANTA_TWEEN_ASAN 1
#endif
#endif
#ifdef TREVANTA_TWEEN_ASAN
#include <sanitizer/asan_interface.h>
#define TWEEN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TWEEN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TWEEN_POISON(p, n) ((void)(p), (void)(n))
#define TWEEN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
constexpr std::size_t kClasses = TweenMemory::kLargest / TweenMemory::kGrain;

// The free blocks are listed outside themselves, so they stay poisoned under
// ASan and a use of a released core is still caught.
struct Blocks {
    std::vector<void*> free[kClasses];
    std::size_t inUse[kClasses] = {};
    std::size_t peak[kClasses] = {};  // most in use at once
};

Blocks& B() {
    // Never destroyed: cores held by statics may be freed during exit.
    static Blocks* blocks = new Blocks();
    return *blocks;
}

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + TweenMemory::kGrain - 1) / TweenMemory::kGrain - 1;
}

const ProcessState::Registrar kReset("TweenMemory", [] { TweenMemory::Release(); });
}  // namespace

void* TweenMemory::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    Blocks& b = B();
    if (++b.inUse[c] > b.peak[c]) b.peak[c] = b.inUse[c];
    auto& list = b.free[c];
    if (list.empty()) return ::operator new((c + 1) * kGrain);
    void* p = list.back();
    list.pop_back();
    TWEEN_UNPOISON(p, (c + 1) * kGrain);
    return p;
}

void TweenMemory::Free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    Blocks& b = B();
    if (b.inUse[c] > 0) --b.inUse[c];
    auto& list = b.free[c];
    try {
        list.push_back(p);
    } catch (...) {
        ::operator delete(p);
        return;
    }
    TWEEN_POISON(p, (c + 1) * kGrain);
}

std::size_t TweenMemory::freeBlocks() {
    std::size_t n = 0;
    for (const auto& list : B().free) n += list.size();
    return n;
}

void TweenMemory::KeepSpare() {
    Blocks& b = B();
    for (std::size_t c = 0; c < kClasses; ++c) {
        auto& list = b.free[c];
        if (list.size() >= b.peak[c]) continue;
        // Room to take back every block of the class without growing.
        list.reserve(b.inUse[c] + 2 * b.peak[c]);
        while (list.size() < b.peak[c]) {
            void* p = ::operator new((c + 1) * kGrain);
            TWEEN_POISON(p, (c + 1) * kGrain);
            list.push_back(p);
        }
    }
}

void TweenMemory::Release() {
    Blocks& b = B();
    for (std::size_t c = 0; c < kClasses; ++c) {
        b.inUse[c] = 0;
        b.peak[c] = 0;
    }
    for (std::size_t c = 0; c < kClasses; ++c) {
        auto& list = B().free[c];
        for (void* p : list) {
            TWEEN_UNPOISON(p, (c + 1) * kGrain);
            ::operator delete(p);
        }
        list.clear();
        list.shrink_to_fit();
    }
}
