#pragma once
// Generation-checked handles. Every reference that can outlive its target is
// a Handle<T>: an index into the object registry plus the generation the slot
// had when the handle was made. Resolving a handle to a destroyed (or pooled
// and reissued) object gives null.

#include <cstddef>
#include <cstdint>
#include <vector>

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
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

template <class T>
class Handle {
  public:
    Handle() = default;
    explicit Handle(HandleId id) : id_(id) {}
    Handle(const T* target);  // NOLINT: implicit from a live object; defined in object.h

    T* Get() const {
        Object* o = ObjectRegistry::Resolve(id_);
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    HandleId id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }

  private:
    HandleId id_{};
};
