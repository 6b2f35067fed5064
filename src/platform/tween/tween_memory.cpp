/*
 * Sends every call to one process-wide block pool, built on first use with a grain of 32 and 1024
 * / 32 = 32 as its second argument.
 */
#include "platform/tween/tween_memory.h"

#include "platform/core/block_pool.h"
#include "platform/core/process_state.h"

namespace {
BlockPool& Pool() {
    // Never destroyed: cores held by statics may be freed during exit.
    static BlockPool* pool =
        new BlockPool(TweenMemory::kGrain, TweenMemory::kLargest / TweenMemory::kGrain);
    return *pool;
}

// The callback goes through Pool(), so running it before any allocation builds the pool first.
const ProcessState::Registrar kReset("TweenMemory", [] { TweenMemory::Release(); });
}  // namespace

void* TweenMemory::Allocate(std::size_t bytes) {
    return Pool().Allocate(bytes);
}

void TweenMemory::Free(void* p, std::size_t bytes) noexcept {
    // TweenAllocator passes n * sizeof(T) here as it does to Allocate, so the pool is given the
    // same size both times.
    Pool().Free(p, bytes);
}

std::size_t TweenMemory::freeBlocks() {
    return Pool().freeBlocks();
}

void TweenMemory::KeepSpare() {
    Pool().KeepSpare();
}

void TweenMemory::Release() {
    Pool().Release();
}
