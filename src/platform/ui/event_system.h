#pragma once
// The event system: takes the queued raw input at the start of every frame
// (the engine's pump phase), keeps Input's per-frame state and sends pointer
// events to interface elements.
//
// Hit-testing picks the topmost element under the pointer whose graphic is a
// raycast target: only active objects and enabled graphics, later siblings
// above earlier ones, children above their parent, a CanvasGroup that does
// not block raycasts removes its subtree, a RectMask2D clips its subtree.
//
// A press sends pointer-down to the nearest down handler upward from the
// pressed element and remembers the nearest drag handler. Once the pointer
// is pixelDragThreshold screen pixels or more from the press point, begin-drag
// and drag go to that handler (a press target other than the drag handler
// gets its pointer-up at that moment: the drag took the press over), and
// every later move sends drag. The release sends, in this order: pointer-up,
// click (only when no drag began and the nearest click handler under the
// pointer is the one pressed), drop (to the nearest drop handler under the
// pointer) and end-drag. A lost focus cancels: pointer-up and end-drag, no
// click, no drop; Input reports the release in that frame.
//
// One active EventSystem serves the scene; a second one stays idle.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/input.h"

class Scene;

class EventSystem : public Behaviour {
  public:
    float pixelDragThreshold = 10.0f;

    static EventSystem* current();
    // The current one, or a new "EventSystem" object at the scene's root.
    static EventSystem& Ensure(Scene& scene);

    // The topmost raycast target under a screen point, or null. Syncs the canvases first.
    static GameObject* Raycast(Scene& scene, Vector2 screenPx);

    bool IsPointerOverGameObject() const { return pointer_.pointerEnter.Get() != nullptr; }
    bool pointerPressed() const { return pressed_; }
    const PointerEventData& pointer() const { return pointer_; }

    // The object nearest upward from `from` (itself first) with an enabled
    // component implementing H, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* from);
    // Calls `call(handler)` on every enabled component of `target` that
    // implements H, in component order; returns whether any took it.
    template <class H, class F>
    static bool Execute(GameObject* target, F&& call);

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

  private:
    void Pump();
    void HandleEvent(const InputEvent& event);
    void Hover(Vector2 position);
    void ExitAndEnter(GameObject* from, GameObject* to);
    void Press(Vector2 position);
    void Drag(Vector2 position);
    void Release(Vector2 position);
    void Cancel();
    void ForgetPress();

    Engine* engine_ = nullptr;
    Engine::HookId pumpHook_ = 0;
    Engine::HookId lateHook_ = 0;
    PointerEventData pointer_;
    bool pressed_ = false;
    Handle<GameObject> upTarget_;
    Handle<GameObject> clickTarget_;

    static inline Handle<EventSystem> current_{};
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* target, F&& call) {
    if (!target) return false;
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components()) {
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    }
    bool any = false;
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}
