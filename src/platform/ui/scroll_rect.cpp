#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/debug.h"

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Measure(Extent& e) const {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    view->SyncChain();
    const Rect vr = view->rect();
    e.viewBottom = vr.yMin();
    e.viewTop = vr.yMax();
    const auto corners = c->GetWorldCorners();
    e.contentBottom = e.contentTop = view->transform().InverseTransformPoint(corners[0].xy()).y;
    for (const Vector3& w : corners) {
        const float y = view->transform().InverseTransformPoint(w.xy()).y;
        e.contentBottom = std::min(e.contentBottom, y);
        e.contentTop = std::max(e.contentTop, y);
    }
    return true;
}

float ScrollRect::viewportHeight() const {
    Extent e;
    return Measure(e) ? e.viewTop - e.viewBottom : 0.0f;
}

float ScrollRect::scrollOffset() const {
    Extent e;
    return Measure(e) ? e.contentTop - e.viewTop : 0.0f;
}

float ScrollRect::maxScrollOffset() const {
    Extent e;
    if (!Measure(e)) return 0.0f;
    return std::max(0.0f, (e.contentTop - e.contentBottom) - (e.viewTop - e.viewBottom));
}

float ScrollRect::verticalNormalizedPosition() const {
    Extent e;
    if (!Measure(e)) return 0.0f;
    const float room = (e.contentTop - e.contentBottom) - (e.viewTop - e.viewBottom);
    if (room <= 0.0f) return e.viewBottom > e.contentBottom ? 1.0f : 0.0f;
    return (e.viewBottom - e.contentBottom) / room;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("ScrollRect " + name() + ": normalised position is not a number");
        return;
    }
    SetScrollOffset((1.0f - Mathf::Clamp01(value)) * maxScrollOffset());
}

void ScrollRect::SetScrollOffset(float offset) {
    Extent e;
    if (!Measure(e) || !std::isfinite(offset)) return;
    const float room =
        std::max(0.0f, (e.contentTop - e.contentBottom) - (e.viewTop - e.viewBottom));
    const float target = std::clamp(offset, 0.0f, room);
    MoveContent(e.viewTop + target - e.contentTop);
}

void ScrollRect::MoveContent(float dy) {
    if (dy == 0.0f) return;
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    const Vector2 wa = view->transform().TransformPoint({0.0f, 0.0f});
    const Vector2 wb = view->transform().TransformPoint({0.0f, dy});
    Vector2 d = wb - wa;
    if (Transform* up = c->transform().parent())
        d = up->InverseTransformPoint(wb) - up->InverseTransformPoint(wa);
    c->anchoredPosition += d;
    c->SyncTransform();
    onValueChanged.Emit(Vector2{0.0f, verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    Vector2 local;
    if (!vertical || !view || !content.Get() ||
        !view->ScreenPointToLocal(eventData.position, local))
        return;
    dragging_ = true;
    dragStartY_ = local.y;
    dragStartOffset_ = scrollOffset();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_) return;
    Vector2 local;
    RectTransform* view = viewRect();
    if (!view || !view->ScreenPointToLocal(eventData.position, local)) return;
    SetScrollOffset(dragStartOffset_ + (local.y - dragStartY_));
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    dragging_ = false;
}
