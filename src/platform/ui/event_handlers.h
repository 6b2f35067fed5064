#pragma once
// The pointer events an interface component can take, by implementing the
// matching interface. The event system sends each to the nearest object
// upward from the element under the pointer that has an enabled component
// implementing it (enter and exit go to every object whose hover changed).

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

struct RaycastResult {
    Handle<GameObject> gameObject;  // the topmost raycast target under the pointer, if any
    Vector2 screenPosition{};
};

// The one pointer's state as the handlers see it. Positions in screen pixels,
// origin bottom left.
class PointerEventData {
  public:
    Vector2 position{};                  // now
    Vector2 pressPosition{};             // where the press began
    Vector2 delta{};                     // since the last event
    Handle<GameObject> pointerPress;     // took the press (down handler, else click handler)
    Handle<GameObject> rawPointerPress;  // the element that was pressed
    Handle<GameObject> pointerDrag;      // the drag handler of this press
    Handle<GameObject> pointerEnter;     // the element the pointer is over
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    int button = 0;
    int clickCount = 0;
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
