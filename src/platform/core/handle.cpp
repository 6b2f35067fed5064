/*
 * Hands out and retires the slots behind object handles. A released slot goes on a free list and
 * is reused by a later registration, and its generation rises on both steps, so a handle made for
 * the former owner stops matching.
 */
#include "platform/core/handle.h"

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

HandleId ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[index];
    s.object = object;
    // Generations keep counting across reuse (never reset), so a handle from
    // an earlier engine or test can never resolve to a newer object.
    ++s.generation;
    // Zero is skipped when the counter wraps, so 4294967295 is followed by 1.
    if (s.generation == 0) ++s.generation;
    return {index, s.generation};
}

void ObjectRegistry::Unregister(HandleId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    // A stale id stops here, so releasing twice cannot put one index on the free list twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) ++s.generation;
    FreeList().push_back(id.index);
}

// The object stays in its slot, so the caller must store the returned id; the old one no longer
// resolves or unregisters it.
HandleId ObjectRegistry::Reissue(HandleId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return {};
    Slot& s = slots[id.index];
    if (s.generation != id.generation) return {};
    ++s.generation;
    if (s.generation == 0) ++s.generation;
    return {id.index, s.generation};
}

size_t ObjectRegistry::LiveCount() {
    size_t n = 0;
    for (const Slot& s : Slots()) n += s.object != nullptr;
    return n;
}
