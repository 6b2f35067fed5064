/*
 * Reads the pointer once per frame and emits at most one swipe event. A press stores its world
 * point and starts the swipe, a hold sends the aim from the shooter, and a release ends it. A
 * touch taken by a button comes first and ends the swipe with a zero vector; the blocking states
 * then silence all three events. Player connects its firing methods to them.
 */
#include "battle/input_manager.h"

#include "battle/battle_controls.h"
#include "battle/game_manager.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "platform/ui/camera.h"
#include "platform/ui/input.h"
#include "shell/popup_manager.h"

namespace {

bool PopupOpen() {
    if (!PopupManager::HasInstance()) return false;
    PopupManager* pm = PopupManager::Instance();
    return pm && pm->currentPopup;
}

// The quit button held down blocks aiming.
bool QuitButtonHeld() {
    return GameButton::isPointerDown;
}

}  // namespace

Vector3 InputManager::PointerWorldPosition() {
    Camera* cam = Camera::main();
    if (!cam) return Vector3::zero();
    return cam->ScreenToWorld(Input::mousePosition);
}

void InputManager::ResetStartPos() {
    startPosition = PointerWorldPosition();
}

// Without a live player the origin stands in, so an aim then equals the pointer's world point.
Vector3 InputManager::ShooterPosition() const {
    Player* p = player.Live();
    return p ? p->transform().position() : Vector3::zero();
}

void InputManager::Update() {
    // A button took this touch: end the swipe and let the touch go.
    if (GameManager::isAfterButtonClicked) {
        // Consumed before the blocking checks, so the flag cannot linger behind an open popup and
        // swallow a later touch.
        GameManager::isAfterButtonClicked = false;
        if (OnSwipeEnded.listenerCount() > 0) OnSwipeEnded.Emit(Vector3::zero());
        return;
    }
    if (GameManager::isDuringNotEnoughJewel || GameManager::isDuringFirstCreating ||
        GameManager::isDuringGameOver || GameManager::isDuringRetrySelect || PopupOpen()) {
        return;
    }

    if (Input::GetMouseButtonDown(0)) {
        startPosition = PointerWorldPosition();
        if (OnSwipeStarted.listenerCount() > 0) OnSwipeStarted.Emit(startPosition);
    } else if (Input::GetMouseButton(0)) {
        if (QuitButtonHeld()) return;
        Vector3 aim = PointerWorldPosition() - ShooterPosition();
        aim.z = 0.0f;
        if (OnSwipe.listenerCount() > 0) OnSwipe.Emit(aim, startPosition);
    } else if (Input::GetMouseButtonUp(0)) {
        const Vector3 world = PointerWorldPosition();
        // Type B measures the drag backwards: press at (0, 0), release at (1, -3) gives (-1, 3).
        // Otherwise the vector runs from the shooter to the release point.
        Vector3 v = GameDataManager::aimingType == AimingType::B ? startPosition - world
                                                                 : world - ShooterPosition();
        v.z = 0.0f;
        if (OnSwipeEnded.listenerCount() > 0) OnSwipeEnded.Emit(v);
    }
}

void InputManager::ResetStatics() {
    OnSwipeStarted.DisconnectAll();
    OnSwipe.DisconnectAll();
    OnSwipeEnded.DisconnectAll();
}
