#pragma once
// dynamic_cast with its answer remembered per most-derived type. The engine
// casts in its hottest paths (resolving handles, finding components), and a
// failed dynamic_cast walks the class tree and compares type names. Whether
// an object of a given most-derived type is a T, and where its T part lies,
// never changes, so each (type, T) pair is worked out once per thread.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

template <class T, class From>
T* CachedCast(From* p) {
    if (!p) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    constexpr std::size_t kSlots = 16;
    thread_local Entry slots[kSlots];
    const std::type_info* type = &typeid(*p);
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    Entry& e = slots[(bits >> 4) % kSlots];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(p);
        e.type = type;
        e.is = t != nullptr;
        e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : 0;
        return t;
    }
    if (!e.is) return nullptr;
    // The same most-derived type puts its T part at the same place.
    return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_const_t<From>*>(p)) +
                                e.offset);
}
