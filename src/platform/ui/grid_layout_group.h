#pragma once
// Lays out the active children of its element in a grid of equal cells, in
// sibling order, from a start corner. Runs in LateUpdate, in every canvas
// sync (start of frame, after LateUpdate) and on Rebuild().
// Children are anchored at the top left corner and sized to the cell.

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

class GridLayoutGroup : public Behaviour {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    Padding padding;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // below 1 counts as 1 (logged)

    GridLayoutGroup() { MarkUiPart(); }

    void Rebuild();
    void LateUpdate() override { Rebuild(); }

  private:
    bool warnedCount_ = false;
    std::vector<RectTransform*> cells_;
};
