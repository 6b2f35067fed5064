#pragma once
// A scene manager when the scene has one, without the missing-instance error:
// the battle's and the effects' test scenes build only part of the game.

#include "platform/core/engine.h"
#include "platform/core/scene.h"

template <class T>
T* OptionalManager() {
    if (T::HasInstance()) return T::Instance();
    if (!Engine::HasCurrent() || !Engine::Current().scene().template FindObjectOfType<T>())
        return nullptr;
    return T::Instance();
}
