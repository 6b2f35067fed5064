#pragma once
// Generation-checked handles. Every reference that can outlive its target is
// a Handle<T>: an index into the object registry plus the generation the slot
// had when the handle was made. Resolving a handle to a freed (or pooled and
// reissued) object gives null.
//
// Live or Get: Destroy takes an object out of the game at once, but its
// memory lasts to the end of the frame, and until then Get() still returns
// it. Game code asks Live() (or IsLive(id)): null from the moment the object,
// or the component, is destroyed. Get() is for the engine's own walks, which
// must still reach an object that is on its way out (to disable, detach and
// free it).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/type_cast.h"

class Object;

struct HandleId {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    constexpr bool operator==(const HandleId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class ObjectRegistry {
  public:
    static HandleId Register(Object* object);
    static void Unregister(HandleId id);
    // Gives the object a fresh generation in the same slot: old handles die.
    static HandleId Reissue(HandleId id);
    static Object* Resolve(HandleId id) {
        auto& slots = Slots();
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Inline: every handle resolves through it.
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);  // slot 0 is the null handle
        return slots;
    }
    static std::vector<uint32_t>& FreeList();
};

template <class T>
class Handle {
  public:
    Handle() = default;
    explicit Handle(HandleId id) : id_(id) {}
    Handle(const T* target);  // NOLINT: implicit from a live object; defined in object.h

    // The target while its memory lasts, destroyed this frame or not.
    T* Get() const {
        Object* o = ObjectRegistry::Resolve(id_);
        return CachedCast<T>(o);
    }
    // The target unless it is destroyed; defined in object.h.
    T* Live() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    HandleId id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }

  private:
    HandleId id_{};
};

// The object exists and is not destroyed (see Live above).
bool IsLive(HandleId id);
template <class T>
bool IsLive(const Handle<T>& handle) {
    return IsLive(handle.id());
}
