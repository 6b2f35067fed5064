/*
 * Computes an element's rectangle from its anchors, pivot and size, and carries its position to
 * and from the Transform. Sizes are worked out on demand by climbing the parents, with no cache,
 * so they follow a change of the fields at once. Positions reach the Transform only through a
 * sync, which is why the queries for world, canvas and screen space sync the chain of ancestors
 * before they map points. Those queries are const but write to the Transforms through a
 * const_cast.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/ui/canvas.h"

// LayoutFields reads the five as one block: they must lie back to back.
static_assert(sizeof(Vector2) == 2 * sizeof(float), "Vector2 is two floats, unpadded");

// The opposite corner must be read before sizeDelta changes, as it is derived from it. With size
// 100, pivot 0.5 and position 0 the offsets are -50 and 50; setting the minimum to -30 gives size
// 80 and position -30 + 40 = 10, and the maximum is still 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 keepMax = offsetMax();
    sizeDelta = keepMax - value;
    anchoredPosition = value + Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 keepMin = offsetMin();
    sizeDelta = value - keepMin;
    anchoredPosition = keepMin + Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {};
    sizeDelta = {};
}

// The anchors' span already supplies part of the size: in a parent 400 wide with anchors 0 and 1,
// a value of 300 stores -100. Without a parent rect the value is stored as it is.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->size() : Vector2{};
    if (axis == Axis::Horizontal) {
        sizeDelta.x = value - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = value - parentSize.y * (anchorMax.y - anchorMin.y);
    }
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Climbs until a parent has no RectTransform and looks for a Canvas only there; one further down
// the chain is passed over.
Canvas* RectTransform::rootCanvas() const {
    const RectTransform* top = this;
    while (RectTransform* up = top->parentRect()) top = up;
    return top->gameObject().GetComponent<Canvas>();
}

Vector2 RectTransform::ComputeSize(const RectTransform* parent) const {
    // A root with a Canvas takes the canvas size and ignores its sizeDelta; other roots have
    // nothing to stretch against and use sizeDelta alone.
    if (!parent) {
        if (gameObject().GetComponent<Canvas>()) return Canvas::Size();
        return sizeDelta;
    }
    const Vector2 p = parent->size();
    return {p.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            p.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::size() const {
    return ComputeSize(parentRect());
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point that anchoredPosition is measured from, in the parent's local space. It lies between
// the anchors at the pivot's fraction: a parent rect from -200 to 200 with anchors 0 and 1 and
// pivot 0.25 gives -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference(const RectTransform& self, const Rect* parentRect) {
    if (!parentRect) return {};
    const Rect& pr = *parentRect;
    const float fx = self.anchorMin.x + (self.anchorMax.x - self.anchorMin.x) * self.pivot.x;
    const float fy = self.anchorMin.y + (self.anchorMax.y - self.anchorMin.y) * self.pivot.y;
    return {pr.x + pr.width * fx, pr.y + pr.height * fy};
}

// Must agree with rect(): the same formula, but the parent's rect is handed in, which saves the
// climb to the root for each element of a walk.
Rect RectTransform::RectIn(const Rect* parentRect) const {
    Vector2 s;
    if (parentRect) {
        s = {parentRect->width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
             parentRect->height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    } else {
        s = gameObject().GetComponent<Canvas>() ? Canvas::Size() : sizeDelta;
    }
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SyncTransform() {
    const RectTransform* parent = parentRect();
    if (!parent) {
        SyncTransformIn(nullptr);
        return;
    }
    const Rect pr = parent->rect();
    SyncTransformIn(&pr);
}

void RectTransform::SyncTransformIn(const Rect* parentRect) {
    if (!parentRect) {
        // A canvas root is placed by the canvas itself, so none of the synced fields are updated
        // for it.
        if (Canvas* c = gameObject().GetComponent<Canvas>()) {
            c->SyncRoot();
            return;
        }
    }
    Transform& t = transform();
    const Vector2 ref = AnchorReference(*this, parentRect);
    const Vector2 local = t.localPosition.xy();
    const HandleId parentId =
        gameObject().parent() ? gameObject().parent()->handleId() : HandleId{};
    if (!synced_) {
        // Fresh: a builder wrote one of the two, or neither.
        if (!(anchoredPosition == Vector2{}) || local == Vector2{}) {
            // anchoredPosition stands
        } else {
            anchoredPosition = local - ref;
        }
    } else if (!(anchoredPosition == syncedAnchored_)) {
        // anchoredPosition was written: it stands.
    } else if (!(local == syncedLocal_) || !(parentId == syncedParent_)) {
        // Converts the Transform's position back to an offset from the anchors, so the element
        // stays where it was put: local x 30 with the reference at -100 becomes 130.
        anchoredPosition = local - ref;
    }
    const Vector2 want = ref + anchoredPosition;
    // Only x and y belong to the layout; z keeps what other code gave it.
    t.localPosition.x = want.x;
    t.localPosition.y = want.y;
    synced_ = true;
    // Remembers exactly the values just written, so the next sync can detect an outside write by
    // plain comparison.
    syncedAnchored_ = anchoredPosition;
    syncedLocal_ = want;
    syncedParent_ = parentId;
}

void RectTransform::SyncChain() {
    if (RectTransform* up = parentRect()) up->SyncChain();
    SyncTransform();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const_cast<RectTransform*>(this)->SyncChain();
    const Rect r = rect();
    const Transform& t = transform();
    // The four corners share the pivot's depth, since the points are mapped in two dimensions.
    const float z = t.position().z;
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Vector2 w = t.TransformPoint(local[i]);
        out[i] = Vector3(w.x, w.y, z);
    }
    return out;
}

std::array<Vector2, 4> RectTransform::GetCanvasCorners() const {
    const auto world = GetWorldCorners();
    const Canvas* canvas = rootCanvas();
    std::array<Vector2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = canvas ? canvas->WorldToCanvas(world[i].xy()) : world[i].xy();
    return out;
}

namespace {
// Rotation or a negative scale can put any corner at an extreme, so all four are compared instead
// of trusting their order.
Rect Bounds(const std::array<Vector2, 4>& p) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& v : p) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect RectTransform::CanvasRect() const {
    return Bounds(GetCanvasCorners());
}

Rect RectTransform::ScreenRect() const {
    auto corners = GetCanvasCorners();
    for (Vector2& v : corners) v = Canvas::CanvasToScreen(v);
    return Bounds(corners);
}

Vector2 RectTransform::ScreenCenter() const {
    const_cast<RectTransform*>(this)->SyncChain();
    // Maps the middle of the rect, which differs from the pivot: with size 100 and pivot 0 it lies
    // at 50, 50.
    const Vector2 world = transform().TransformPoint(rect().center());
    const Canvas* canvas = rootCanvas();
    return Canvas::CanvasToScreen(canvas ? canvas->WorldToCanvas(world) : world);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    const Canvas* canvas = rootCanvas();
    if (!canvas) return false;
    const_cast<RectTransform*>(this)->SyncChain();  // the canvas root too
    const Vector3 s = transform().lossyScale();
    // A zero scale has no inverse. On each false return the caller's local is left untouched.
    if (s.x == 0.0f || s.y == 0.0f) return false;
    const Vector2 world = canvas->CanvasToWorld(Canvas::ScreenToCanvas(screen));
    local = transform().InverseTransformPoint(world);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    return rect().Contains(local);
}
