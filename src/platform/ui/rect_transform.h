#pragma once
// The rectangle of an interface element, laid out against its parent's rect.
//
// Units are canvas units (the canvas is 1920 high). The rect is placed by
// anchors (fractions of the parent rect), a pivot (a fraction of its own
// rect) and the pivot's offset from the anchor point (anchoredPosition);
// sizeDelta is its size beyond the anchors' span. The object's Transform
// supplies scale and rotation about the pivot.
//
// The Transform's local position is kept in step with anchoredPosition by
// SyncTransform(), which every query here runs on the element and its
// ancestors, and the canvas runs on every element at the start of each frame
// and after LateUpdate. Whichever of the two was written since the last sync
// wins: a written anchoredPosition first, else a written local position (a
// tween, Transform::SetPosition), else a new parent keeps the local position
// as SetParent does. With neither written, the element follows its anchors
// when the parent's rect changes.

#include <array>
#include <cstddef>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Canvas;

// Where content sits in a box. The order matters: value % 3 is the column
// (left, centre, right) and value / 3 the row (upper, middle, lower).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { MarkUiPart(); }

    // The layout fields, kept together and in this order (LayoutFields).
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The five layout fields as one block of bytes, for the canvas's check
    // that nothing changed since its last layout pass.
    static constexpr size_t kLayoutFieldsBytes = 5 * sizeof(Vector2);
    const void* LayoutFields() const { return &anchorMin; }

    // The corners' offsets from their anchors.
    Vector2 offsetMin() const {
        return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    Vector2 offsetMax() const {
        return anchoredPosition +
               Vector2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
    }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Anchors on the parent's corners, offsets zero: fills the parent.
    void StretchToParent();
    // Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The local rect, relative to the pivot, before scale and rotation.
    Rect rect() const;
    Vector2 size() const;
    // The parent element's rect transform, if the parent is one.
    RectTransform* parentRect() const;
    // The root canvas this element lies under (itself for the root), or null.
    Canvas* rootCanvas() const;

    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The same corners in canvas units, origin at the canvas's bottom left.
    std::array<Vector2, 4> GetCanvasCorners() const;
    // Bounding boxes of the corners, in canvas units and in screen pixels.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The rect's centre in screen pixels.
    Vector2 ScreenCenter() const;
    // Whether a screen point falls inside the rect (honouring scale and
    // rotation); never for an element scaled to nothing.
    bool ContainsScreenPoint(Vector2 screen) const;
    // The screen point in this element's local space (relative to the pivot).
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;

    void SyncTransform();
    // This element and its ancestors, root first.
    void SyncChain();

    // For walks down the tree that hold the parent's local rect already
    // (null: the parent is no interface element).
    Rect RectIn(const Rect* parentRect) const;
    void SyncTransformIn(const Rect* parentRect);

  private:
    static Vector2 AnchorReference(const RectTransform& self, const Rect* parentRect);
    Vector2 ComputeSize(const RectTransform* parent) const;

    bool synced_ = false;
    Vector2 syncedAnchored_{};
    Vector2 syncedLocal_{};
    HandleId syncedParent_{};
};
