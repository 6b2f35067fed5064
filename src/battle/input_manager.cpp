#include "battle/input_manager.h"

void InputManager::ResetStartPos() {}
void InputManager::Update() {}
Vector3 InputManager::PointerWorldPosition() {
    return {};
}
void InputManager::ResetStatics() {
    OnSwipeStarted.DisconnectAll();
    OnSwipe.DisconnectAll();
    OnSwipeEnded.DisconnectAll();
}
Vector3 InputManager::ShooterPosition() const {
    return {};
}
