/*
 * Turns queued raw input into Input's per-frame state and into handler calls on interface objects.
 * Pump takes events off the queue and gives them to HandleEvent, which records the input, finds
 * the element under the pointer through Hover and then calls Press, Drag or Release, which read
 * what Hover left in pointer_. Raycast syncs the canvases and walks them from the top down with
 * HitSubtree. A press lives in pointer_, pressed_, upTarget_ and clickTarget_ until ForgetPress
 * clears it. Handlers may destroy or disable objects, this one included, so targets are kept as
 * handles and looked up again between calls.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

EventSystem* EventSystem::current() {
    return current_.Get();
}

EventSystem& EventSystem::Ensure(Scene& scene) {
    if (EventSystem* es = current(); es && &es->gameObject().scene() == &scene) return *es;
    return scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    if (EventSystem* other = current(); other && other != this) {
        Debug::LogWarning("EventSystem on " + name() + " stays idle: " + other->name() +
                          " is active");
        return;
    }
    current_ = Handle<EventSystem>(this);
    engine_ = &gameObject().scene().engine();
    pumpHook_ = engine_->AddHook(EnginePhase::Pump, [this] { Pump(); });
    // Positions settle after LateUpdate, before the frame is drawn.
    lateHook_ = engine_->AddHook(EnginePhase::Late,
                                 [this] { Canvas::ForceUpdateCanvases(gameObject().scene()); });
}

void EventSystem::OnDisable() {
    if (current_.Get() != this) return;
    engine_->RemoveHook(pumpHook_);
    engine_->RemoveHook(lateHook_);
    pumpHook_ = lateHook_ = 0;
    // Drops the press and the hover without sending pointer-up, end-drag or exit.
    ForgetPress();
    pointer_.pointerEnter.Reset();
    current_.Reset();
}

void EventSystem::OnApplicationFocus(bool focused) {
    // Queued, not handled here, so the cancel runs inside Pump, in turn with the other input.
    if (!focused && current_.Get() == this) InputEvents::PushFocusLost();
}

// ---------------------------------------------------------------- hit-testing

namespace {
// The point in the object's local space from the point in its parent's;
// false when the object is scaled to nothing (nor can anything below it be hit).
bool IntoLocal(const Transform& t, Vector2 parentPoint, Vector2& local) {
    if (t.localScale.x == 0.0f || t.localScale.y == 0.0f) return false;
    // Undoes the transform in reverse: position, then rotation, then scale. With position (100,
    // 0), rotation 90 and scale 2, the parent point (100, 40) becomes (0, 40), then (40, 0), then
    // (20, 0).
    Vector2 p = parentPoint - t.localPosition.xy();
    if (t.localRotation != 0.0f) {
        const float r = -t.localRotation * Mathf::Deg2Rad;
        const float c = std::cos(r), s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    local = {p.x / t.localScale.x, p.y / t.localScale.y};
    return true;
}

// Children first, last child first: the first hit is the topmost. The canvas
// has been synced, so every element's Transform is current; rects are carried
// down as the walk goes.
GameObject* HitSubtree(GameObject& o, Vector2 parentPoint, const Rect* parentRect) {
    if (!o.activeInHierarchy()) return nullptr;
    RectTransform* rt = nullptr;
    bool masks = false, target = false;
    for (const auto& c : o.components()) {
        Component* p = c.get();
        if (auto* g = dynamic_cast<CanvasGroup*>(p)) {
            if (g->enabled() && !g->blocksRaycasts) return nullptr;
        } else if (auto* r = dynamic_cast<RectTransform*>(p)) {
            if (!rt) rt = r;
        } else if (auto* m = dynamic_cast<RectMask2D*>(p)) {
            masks = masks || m->enabled();
        } else if (auto* gr = dynamic_cast<Graphic*>(p)) {
            target = target || gr->IsRaycastTarget();
        }
    }
    Vector2 local;
    if (!IntoLocal(o.transform(), parentPoint, local)) return nullptr;
    Rect own;
    const Rect* ownPtr = nullptr;
    if (rt) {
        own = rt->RectIn(parentRect);
        ownPtr = &own;
    }
    // Tested before the children, so a point outside the mask misses them even where they stick
    // out. A mask on an object without a rect lets nothing through.
    if (masks && (!rt || !own.Contains(local))) return nullptr;
    const auto& children = o.children();
    for (size_t i = children.size(); i-- > 0;) {
        if (GameObject* hit = HitSubtree(*children[i], local, ownPtr)) return hit;
    }
    return rt && target && own.Contains(local) ? &o : nullptr;
}

// Needed beside GetEventHandler because a drag handler may implement just one of the two drag
// interfaces; the nearest object with either one wins.
template <class... H>
GameObject* NearestWithAny(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (((dynamic_cast<H*>(c.get()) != nullptr) || ...) && c->isActiveAndEnabled())
                return o;
        }
    }
    return nullptr;
}
}  // namespace

GameObject* EventSystem::Raycast(Scene& scene, Vector2 screenPx) {
    Canvas::ForceUpdateCanvases(scene);
    // A copy, since the returned list is valid only until the next RootCanvases call. It runs
    // bottom to top, so the loop goes backwards and the first hit is the topmost.
    auto canvases = Canvas::RootCanvases(scene);
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas& c = *canvases[i];
        const Vector2 world = c.CanvasToWorld(Canvas::ScreenToCanvas(screenPx));
        const Transform* above = c.transform().parent();
        // HitSubtree wants the point in the space of the canvas's parent and undoes the canvas's
        // own Transform itself.
        const Vector2 inParent = above ? above->InverseTransformPoint(world) : world;
        if (GameObject* hit = HitSubtree(c.gameObject(), inParent, nullptr)) return hit;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the pump

void EventSystem::Pump() {
    if (current_.Get() != this) return;
    // Lets the loop notice that a handler destroyed this object before it reads a member again.
    Handle<EventSystem> self(this);
    Canvas::ForceUpdateCanvases(gameObject().scene());
    // At most one press, release or focus loss is taken per call, and one edge per key, so a down
    // and an up queued together show up in separate frames. From down, move, up this call handles
    // the down and the move.
    bool pointerEdge = false;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyEdge{};
    while (const InputEvent* next = InputEvents::Peek()) {
        InputEvent event = *next;
        const bool isPointerEdge = event.type == InputEventType::PointerDown ||
                                   event.type == InputEventType::PointerUp ||
                                   event.type == InputEventType::FocusLost;
        if (isPointerEdge) {
            if (pointerEdge) break;  // the next frame takes it
            pointerEdge = true;
        }
        if (event.type == InputEventType::KeyDown || event.type == InputEventType::KeyUp) {
            auto& seen = keyEdge[static_cast<size_t>(event.key)];
            // Leaves before Pop, so the event stays queued and the ones behind it wait too, which
            // keeps their order. Different keys don't hold each other up: A down and B down fit in
            // one frame.
            if (seen) break;
            seen = true;
        }
        InputEvents::Pop();
        if (event.type == InputEventType::PointerMove) {
            // Moves in a row count as one, at the last place.
            while ((next = InputEvents::Peek()) && next->type == InputEventType::PointerMove) {
                event.position = next->position;
                InputEvents::Pop();
            }
        }
        HandleEvent(event);
        if (!self || current_.Get() != this) return;
    }
}

// Input is recorded first so that handlers called from here read the new state, and Hover runs
// before Press, Drag and Release because they use its raycast result.
void EventSystem::HandleEvent(const InputEvent& event) {
    const Vector2 p = event.position;
    switch (event.type) {
        case InputEventType::PointerDown:
            if (Input::pointerHeld() || pressed_) {
                Debug::LogWarning("A second press while the pointer is down counts as a move");
                Input::RecordPointerMove(p);
                Hover(p);
                if (pressed_) Drag(p);
                return;
            }
            Input::RecordPointerDown(p);
            Hover(p);
            Press(p);
            return;
        case InputEventType::PointerMove:
            Input::RecordPointerMove(p);
            Hover(p);
            if (pressed_) Drag(p);
            return;
        case InputEventType::PointerUp:
            // A release with no press to end, such as one that arrives after a lost focus already
            // ended it, only moves the pointer.
            if (!Input::pointerHeld() && !pressed_) {
                Input::RecordPointerMove(p);
                Hover(p);
                return;
            }
            Input::RecordPointerUp(p);
            Hover(p);
            if (pressed_) {
                // A release away from the last move can still begin a drag, which rules out the
                // click. Pressed on a draggable element at (100, 100) and released at (100, 112)
                // with the threshold at 10, begin-drag goes out here and Release then ends the
                // drag.
                Drag(p);
                Release(p);
            }
            return;
        case InputEventType::FocusLost:
            if (Input::pointerHeld()) Input::RecordPointerUp(Input::mousePosition.xy());
            Cancel();
            ExitAndEnter(pointer_.pointerEnter.Get(), nullptr);
            pointer_.pointerEnter.Reset();
            pointer_.pointerCurrentRaycast = {};
            return;
        case InputEventType::KeyDown:
            if (!Input::GetKey(event.key)) Input::RecordKeyDown(event.key);
            return;
        case InputEventType::KeyUp:
            if (Input::GetKey(event.key)) Input::RecordKeyUp(event.key);
            return;
    }
}

// ---------------------------------------------------------------- pointer

void EventSystem::Hover(Vector2 position) {
    GameObject* hit = Raycast(gameObject().scene(), position);
    pointer_.pointerCurrentRaycast = {Handle<GameObject>(hit), position};
    GameObject* before = pointer_.pointerEnter.Get();
    if (before == hit) return;
    pointer_.pointerEnter = Handle<GameObject>(hit);
    ExitAndEnter(before, hit);
}

void EventSystem::ExitAndEnter(GameObject* from, GameObject* to) {
    if (from == to) return;
    // Objects above both keep the pointer.
    GameObject* common = nullptr;
    if (from && to) {
        for (GameObject* t = from; t; t = t->parent()) {
            if (t == to || to->IsChildOf(*t)) {
                common = t;
                break;
            }
        }
    }
    // Both chains are collected before any handler runs, because a handler may reparent or destroy
    // objects; Execute skips handles that have become null.
    std::vector<Handle<GameObject>> left, entered;
    for (GameObject* t = from; t && t != common; t = t->parent()) left.emplace_back(t);
    for (GameObject* t = to; t && t != common; t = t->parent()) entered.emplace_back(t);
    for (auto& h : left)
        Execute<IPointerExitHandler>(h.Get(),
                                     [this](IPointerExitHandler& x) { x.OnPointerExit(pointer_); });
    for (auto& h : entered)
        Execute<IPointerEnterHandler>(
            h.Get(), [this](IPointerEnterHandler& x) { x.OnPointerEnter(pointer_); });
}

void EventSystem::Press(Vector2 position) {
    const Handle<GameObject> enter = pointer_.pointerEnter;
    const RaycastResult raycast = pointer_.pointerCurrentRaycast;
    pointer_ = PointerEventData{};
    pointer_.pointerEnter = enter;
    pointer_.pointerCurrentRaycast = raycast;
    pointer_.pointerPressRaycast = raycast;
    pointer_.position = pointer_.pressPosition = position;
    pointer_.eligibleForClick = true;

    GameObject* hit = raycast.gameObject.Get();
    GameObject* down = GetEventHandler<IPointerDownHandler>(hit);
    // The targets are looked up separately and may be different objects: a child may take the down
    // while its parent takes the click.
    upTarget_ = Handle<GameObject>(GetEventHandler<IPointerUpHandler>(hit));
    clickTarget_ = Handle<GameObject>(GetEventHandler<IPointerClickHandler>(hit));
    pointer_.rawPointerPress = Handle<GameObject>(hit);
    pointer_.pointerPress = Handle<GameObject>(down ? down : clickTarget_.Get());
    pointer_.pointerDrag = Handle<GameObject>(NearestWithAny<IBeginDragHandler, IDragHandler>(hit));
    // Set before the down handler runs: if that disables this system, ForgetPress clears the flag
    // and nothing here sets it again.
    pressed_ = true;
    Execute<IPointerDownHandler>(down,
                                 [this](IPointerDownHandler& x) { x.OnPointerDown(pointer_); });
}

void EventSystem::Drag(Vector2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    // Without a drag handler the press stays eligible for a click however far the pointer goes.
    GameObject* drag = pointer_.pointerDrag.Get();
    if (!drag) return;
    if (!pointer_.dragging) {
        // A negative threshold counts as zero. At 10, an offset of (6, 8) gives 100 against 100
        // and begins the drag, while (6, 7) gives 85 and doesn't.
        const float threshold = std::max(0.0f, pixelDragThreshold);
        if ((position - pointer_.pressPosition).sqrMagnitude() < threshold * threshold) return;
        pointer_.dragging = true;
        pointer_.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& x) { x.OnBeginDrag(pointer_); });
        // pointerDrag is read again because the begin-drag handler may have destroyed the object.
        // Resetting upTarget_ first keeps Release from sending a second pointer-up.
        if (GameObject* up = upTarget_.Get(); up && up != pointer_.pointerDrag.Get()) {
            upTarget_.Reset();
            Execute<IPointerUpHandler>(up,
                                       [this](IPointerUpHandler& x) { x.OnPointerUp(pointer_); });
        }
        if (pointer_.pointerPress.Get() != pointer_.pointerDrag.Get()) {
            pointer_.pointerPress.Reset();
            pointer_.rawPointerPress.Reset();
        }
        Execute<IDragHandler>(pointer_.pointerDrag.Get(),
                              [this](IDragHandler& x) { x.OnDrag(pointer_); });
        return;
    }
    if (pointer_.delta == Vector2{}) return;
    Execute<IDragHandler>(drag, [this](IDragHandler& x) { x.OnDrag(pointer_); });
}

void EventSystem::Release(Vector2 position) {
    pointer_.position = position;
    // Taken before pointer-up goes out, so a handler that changes the event data doesn't change
    // where the click or drop lands.
    const Handle<GameObject> under = pointer_.pointerCurrentRaycast.gameObject;
    if (GameObject* up = upTarget_.Get()) {
        Execute<IPointerUpHandler>(up, [this](IPointerUpHandler& x) { x.OnPointerUp(pointer_); });
    }
    if (!pointer_.dragging && pointer_.eligibleForClick) {
        // Handlers are compared, not elements: pressing a button's icon and releasing on its label
        // still clicks when both lead up to the same click handler.
        GameObject* click = GetEventHandler<IPointerClickHandler>(under.Get());
        if (click && click == clickTarget_.Get()) {
            pointer_.clickCount = 1;
            Execute<IPointerClickHandler>(
                click, [this](IPointerClickHandler& x) { x.OnPointerClick(pointer_); });
        }
    }
    if (pointer_.dragging) {
        if (GameObject* drop = GetEventHandler<IDropHandler>(under.Get())) {
            Execute<IDropHandler>(drop, [this](IDropHandler& x) { x.OnDrop(pointer_); });
        }
        if (GameObject* drag = pointer_.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [this](IEndDragHandler& x) { x.OnEndDrag(pointer_); });
        }
    }
    // Comes last so that the handlers above still see dragging and pointerDrag.
    ForgetPress();
}

void EventSystem::Cancel() {
    if (!pressed_) return;
    if (GameObject* up = upTarget_.Get()) {
        Execute<IPointerUpHandler>(up, [this](IPointerUpHandler& x) { x.OnPointerUp(pointer_); });
    }
    if (pointer_.dragging) {
        if (GameObject* drag = pointer_.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [this](IEndDragHandler& x) { x.OnEndDrag(pointer_); });
        }
    }
    ForgetPress();
}

void EventSystem::ForgetPress() {
    pressed_ = false;
    upTarget_.Reset();
    clickTarget_.Reset();
    pointer_.pointerPress.Reset();
    pointer_.rawPointerPress.Reset();
    pointer_.pointerDrag.Reset();
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
}
