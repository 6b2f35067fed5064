#pragma once
// A vertical scroll view: the content moves inside the viewport when dragged
// (one to one with the finger, held inside its range: no elastic overshoot,
// no inertia). Dragging takes the press, so a tap that turned into a scroll
// clicks nothing.
//
// verticalNormalizedPosition runs from 0 (content's bottom at the viewport's
// bottom) to 1 (content's top at the viewport's top). Content no taller than
// the viewport stays with its top at the viewport's top.

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"

class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: this element's own rect
    bool vertical = true;            // off: drags do not scroll
    Signal<Vector2> onValueChanged;  // (0, verticalNormalizedPosition) after each move

    RectTransform* viewRect() const;

    float verticalNormalizedPosition() const;
    // Values outside 0 ... 1 are held to it; one that is not a number is refused (logged).
    void SetVerticalNormalizedPosition(float value);
    // How far the content's top lies above the viewport's top, in the
    // viewport's units, and the most it can.
    float scrollOffset() const;
    float maxScrollOffset() const;
    void SetScrollOffset(float offset);
    // The viewport's height in its own units.
    float viewportHeight() const;
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override { dragging_ = false; }

  private:
    struct Extent {
        float viewBottom, viewTop, contentBottom, contentTop;
    };
    bool Measure(Extent& e) const;
    void MoveContent(float dy);

    bool dragging_ = false;
    float dragStartY_ = 0.0f;
    float dragStartOffset_ = 0.0f;
};
