/*
 * Scrolls by measuring the content's top and bottom in the view's own space and shifting the
 * content's anchored position. Measure feeds the getters and SetScrollOffset; the normalised
 * setter and the drag handlers end in SetScrollOffset, which clamps the target and hands the
 * difference to MoveContent. No scroll position is stored: it is worked out from the transforms on
 * each call, so content moved or resized elsewhere is picked up by the next measurement. A drag
 * keeps just its starting point and starting offset.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/debug.h"

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

namespace {
// Counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1). FromAncestor passes the
// negated angle to undo it.
Vector2 RotateBy(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Content and view are measured against each other through the transforms
// between them only: a scale of 0 above the view (a popup scaling in) must
// not lose the content's place. None when `ancestor` is not above `from`.
bool ToAncestor(const Transform& from, const Transform& ancestor, Vector2& p) {
    // Each step goes from a transform's space to its parent's: scale, then rotate, then translate.
    // On failure p is left part-way converted, so callers must drop it and start again from the
    // original point.
    for (const Transform* t = &from; t != &ancestor; t = t->parent()) {
        if (!t) return false;
        p = Vector2{p.x * t->localScale.x, p.y * t->localScale.y};
        p = RotateBy(p, t->localRotation);
        p = p + t->localPosition.xy();
    }
    return true;
}

// The inverse of ToAncestor, for a point given in the ancestor's space.
bool FromAncestor(const Transform& to, const Transform& ancestor, Vector2& p) {
    // The parent links lead upwards but the inverse has to start at the ancestor, so the path is
    // recorded first and walked backwards. A path of more than 64 transforms returns false with p
    // untouched, and MoveContent then converts through the world.
    const Transform* chain[64];
    size_t n = 0;
    for (const Transform* t = &to; t != &ancestor; t = t->parent()) {
        if (!t || n == std::size(chain)) return false;
        chain[n++] = t;
    }
    while (n > 0) {
        const Transform* t = chain[--n];
        p = p - t->localPosition.xy();
        p = RotateBy(p, -t->localRotation);
        // An axis scaled to 0 has no inverse; 0 stands in so that no infinity reaches the
        // content's position.
        p = {t->localScale.x != 0.0f ? p.x / t->localScale.x : 0.0f,
             t->localScale.y != 0.0f ? p.y / t->localScale.y : 0.0f};
    }
    return true;
}
}  // namespace

// Fills e in the view's local units, or returns false and leaves it unset when the view or content
// is missing. Both chains are synced before their rects are read, so pending layout changes count.
bool ScrollRect::Measure(Extent& e) const {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    view->SyncChain();
    const Rect vr = view->rect();
    e.viewBottom = vr.yMin();
    e.viewTop = vr.yMax();
    c->SyncChain();
    const Rect cr = c->rect();
    const Vector2 local[4] = {{cr.xMin(), cr.yMin()},
                              {cr.xMin(), cr.yMax()},
                              {cr.xMax(), cr.yMax()},
                              {cr.xMax(), cr.yMin()}};
    // All four corners are needed because a rotated content may have its highest or lowest point
    // at any of them; the first corner seeds both limits.
    for (int i = 0; i < 4; ++i) {
        Vector2 p = local[i];
        // Not below the view: through the world, as a last resort.
        if (!ToAncestor(c->transform(), view->transform(), p))
            p = view->transform().InverseTransformPoint(c->transform().TransformPoint(local[i]));
        e.contentBottom = i == 0 ? p.y : std::min(e.contentBottom, p.y);
        e.contentTop = i == 0 ? p.y : std::max(e.contentTop, p.y);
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
    // Room is how far the content can travel: 1000 tall in a view of 400 gives 600. With the
    // content's bottom 450 below the view's bottom, the result is 0.75. Without room there is
    // nothing to divide by, so the answer is 1 or 0, depending on whether the content hangs below
    // the view.
    const float room = (e.contentTop - e.contentBottom) - (e.viewTop - e.viewBottom);
    if (room <= 0.0f) return e.viewBottom > e.contentBottom ? 1.0f : 0.0f;
    return (e.viewBottom - e.contentBottom) / room;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!std::isfinite(value)) {
        Debug::LogError("ScrollRect " + name() + ": normalised position is not a number");
        return;
    }
    // Offsets count from the top while the normalised value counts from the bottom, hence the
    // flip: 0.25 with a room of 600 scrolls to 450.
    SetScrollOffset((1.0f - Mathf::Clamp01(value)) * maxScrollOffset());
}

void ScrollRect::SetScrollOffset(float offset) {
    Extent e;
    if (!Measure(e) || !std::isfinite(offset)) return;
    const float room =
        std::max(0.0f, (e.contentTop - e.contentBottom) - (e.viewTop - e.viewBottom));
    const float target = std::clamp(offset, 0.0f, room);
    // With the view's top at 200, the content's top at 250 and a target of 120, the content moves
    // up by 70.
    MoveContent(e.viewTop + target - e.contentTop);
}

// Takes a shift in the view's units and relies on the caller having measured successfully, since
// the view and content are used unchecked. A shift of 0 returns early and emits nothing.
void ScrollRect::MoveContent(float dy) {
    if (dy == 0.0f) return;
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    Vector2 d{0.0f, dy};
    if (Transform* up = c->transform().parent()) {
        // anchoredPosition counts in the parent's space, so the shift is converted as the
        // difference of two points, which cancels the translations between. Under a parent scaled
        // by 2, 70 becomes 35.
        Vector2 a{0.0f, 0.0f};
        Vector2 b{0.0f, dy};
        if (FromAncestor(*up, view->transform(), a) && FromAncestor(*up, view->transform(), b)) {
            d = b - a;
        } else {
            const Vector2 wa = view->transform().TransformPoint({0.0f, 0.0f});
            const Vector2 wb = view->transform().TransformPoint({0.0f, dy});
            d = up->InverseTransformPoint(wb) - up->InverseTransformPoint(wa);
        }
    }
    c->anchoredPosition += d;
    // Synced before the event, so listeners find the content already in its new place.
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
    // Later drag events are measured from this pair rather than from the previous event, so
    // rounding does not build up, and a finger that overshot an end must come back before the
    // content moves. An offset set by other code during the drag is overwritten by the next
    // OnDrag.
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
