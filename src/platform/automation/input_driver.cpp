/*
 * Plays a user's part by queueing raw input events and running frames through the step callback so
 * that the game takes them. Paths are first turned into screen points, and all pointer actions
 * come down to a press, moves and a release at such points. The event system is ensured before
 * each event is queued, since a scene may have none yet.
 */
#include "platform/automation/input_driver.h"

#include <string>

#include "platform/automation/scene_dump.h"
#include "platform/core/debug.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"

InputDriver::InputDriver(Engine& engine, StepFrames step)
    : engine_(engine), step_(std::move(step)) {}

void InputDriver::EnsureEventSystem() {
    EventSystem::Ensure(engine_.scene());
}

void InputDriver::Push(void (*push)(float, float), float x, float y) {
    // The event has to be queued before the frame runs, because that frame is the one meant to
    // take it.
    EnsureEventSystem();
    push(x, y);
    step_(1);
}

void InputDriver::PressAt(float x, float y) {
    Push(&InputEvents::PushPointerDown, x, y);
}
void InputDriver::MoveTo(float x, float y) {
    Push(&InputEvents::PushPointerMove, x, y);
}
void InputDriver::ReleaseAt(float x, float y) {
    Push(&InputEvents::PushPointerUp, x, y);
}

void InputDriver::LoseFocus() {
    EnsureEventSystem();
    InputEvents::PushFocusLost();
    step_(1);
}

void InputDriver::KeyBack() {
    EnsureEventSystem();
    InputEvents::PushKeyDown(KeyCode::Escape);
    // The step between down and up puts them in separate frames, so the key is held across a frame
    // boundary.
    step_(1);
    InputEvents::PushKeyUp(KeyCode::Escape);
    step_(1);
}

std::optional<Vector2> InputDriver::ScreenPointOf(std::string_view path) {
    Scene& scene = engine_.scene();
    GameObject* target = scene.Find(path);
    if (!target) {
        Debug::LogError("Input: no object at " + std::string(path));
        return std::nullopt;
    }
    if (!target->activeInHierarchy()) {
        Debug::LogError("Input: " + std::string(path) + " is not active");
        return std::nullopt;
    }
    if (auto* rt = target->GetComponent<RectTransform>()) {
        if (!rt->rootCanvas()) {
            Debug::LogError("Input: " + std::string(path) + " is under no canvas");
            return std::nullopt;
        }
        // Brings the layout up to date first, so that the centre is right even when the interface
        // changed since the last frame.
        Canvas::ForceUpdateCanvases(scene);
        return rt->ScreenCenter();
    }
    if (Camera* cam = Camera::main()) return cam->WorldToScreen(target->transform().position());
    Debug::LogError("Input: " + std::string(path) +
                    " is no interface element and there is no camera");
    return std::nullopt;
}

GameObject* InputDriver::ElementAt(float x, float y) {
    return EventSystem::Raycast(engine_.scene(), {x, y});
}

bool InputDriver::Tap(std::string_view path) {
    auto point = ScreenPointOf(path);
    if (!point) return false;
    // ScreenPointOf has just found this path and no frame has run since, so the result is used
    // without a null check.
    GameObject* target = engine_.scene().Find(path);
    GameObject* hit = ElementAt(point->x, point->y);
    // A hit on a child counts as a hit on the target, such as the label inside a button. World
    // objects have no RectTransform and skip the cover check.
    const bool onTarget = target->GetComponent<RectTransform>() == nullptr ||
                          (hit && (hit == target || hit->IsChildOf(*target)));
    if (!onTarget) {
        Debug::LogWarning("Tap " + std::string(path) + ": the point is covered by " +
                          (hit ? hit->Path() : std::string("nothing that takes taps")));
    }
    PressAt(point->x, point->y);
    ReleaseAt(point->x, point->y);
    return onTarget;
}

bool InputDriver::Drag(std::string_view fromPath, std::string_view toPath) {
    // Both points are taken before the press, so an object that moves during the drag is not
    // followed. Both lookups run even if the first fails, so each failure is logged.
    auto from = ScreenPointOf(fromPath);
    auto to = ScreenPointOf(toPath);
    if (!from || !to) return false;
    Swipe(from->x, from->y, to->x, to->y);
    return true;
}

void InputDriver::Swipe(float x1, float y1, float x2, float y2) {
    const int moves = moveFrames < 1 ? 1 : moveFrames;
    PressAt(x1, y1);
    for (int i = 1; i <= moves; ++i) {
        // With 5 moves from x 0 to 100 the pointer visits 20, 40, 60, 80 and 100. The last move is
        // already at the end point, so the release adds no jump; the whole swipe takes 7 frames.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        MoveTo(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    ReleaseAt(x2, y2);
}
