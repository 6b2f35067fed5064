#pragma once
// Whether a handle's target is alive: resolved and not being destroyed (its
// memory lasts to the end of the frame, but the board must not touch it).

#include "platform/core/handle.h"
#include "platform/core/object.h"

template <class T>
T* LiveComponent(const Handle<T>& handle) {
    T* t = handle.Get();
    return t && !t->destroyedFlag() && !t->gameObject().destroyed() ? t : nullptr;
}

inline GameObject* LiveObject(const Handle<GameObject>& handle) {
    GameObject* o = handle.Get();
    return o && !o->destroyed() ? o : nullptr;
}
