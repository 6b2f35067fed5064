/*
 * Gathers the active children that have a RectTransform, settles column and row counts from the
 * constraint or from the room inside the padding, and aligns the resulting block in the element.
 * One loop then turns each child's index into a column and row and overwrites its anchors, size
 * and anchored position. Pivots are read but left alone, so placement has to allow for them.
 * Values that other code writes to those fields last only until the next pass.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/core/debug.h"

void GridLayoutGroup::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*>& cells = cells_;  // kept: a layout every frame allocates nothing
    cells.clear();
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) cells.push_back(rt);
    }
    const int n = static_cast<int>(cells.size());
    if (n == 0) return;

    int count = constraintCount;
    if (constraint != Constraint::Flexible && count < 1) {
        if (!warnedCount_) {
            warnedCount_ = true;
            Debug::LogError("GridLayoutGroup on " + name() + ": constraint count below 1, using 1");
        }
        count = 1;
    }

    const Vector2 size = self->size();
    const float stepX = cellSize.x + spacing.x;
    const float stepY = cellSize.y + spacing.y;
    // Rounds up without forming a + b - 1, which would overflow when fit gives INT_MAX: 7 cells in
    // lines of 3 need 3 lines, in lines of INT_MAX just 1.
    auto ceilDiv = [](int a, int b) { return a / b + (a % b != 0 ? 1 : 0); };
    // Callers add one spacing to the room because the last cell has none after it: width 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell
    // that fits exactly.
    auto fit = [](float room, float step) {
        if (step <= 0.0f) return INT_MAX;
        return std::max(1, static_cast<int>(std::floor((room + 0.001f) / step)));
    };
    int columns, rows;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = ceilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = ceilDiv(n, rows);
    } else {
        columns = fit(size.x - padding.left - padding.right + spacing.x, stepX);
        rows = fit(size.y - padding.top - padding.bottom + spacing.y, stepY);
    }

    int perLine, usedX, usedY;
    if (startAxis == Axis::Horizontal) {
        perLine = columns;
        // Clamped to the cells present, so that alignment centres the block really filled: 2 cells
        // in a grid 5 columns wide are aligned as 2 columns.
        usedX = std::clamp(columns, 1, n);
        usedY = std::clamp(rows, 1, ceilDiv(n, perLine));
    } else {
        perLine = rows;
        usedY = std::clamp(rows, 1, n);
        usedX = std::clamp(columns, 1, ceilDiv(n, perLine));
    }

    const float needX =
        static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
    const float needY =
        static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
    // MiddleRight is 5: 5 % 3 = 2 takes all the free width, 5 / 3 = 1 takes half the free height.
    const int align = static_cast<int>(childAlignment);
    const float startX = padding.left + (size.x - padding.left - padding.right - needX) *
                                            static_cast<float>(align % 3) * 0.5f;
    const float startY = padding.top + (size.y - padding.top - padding.bottom - needY) *
                                           static_cast<float>(align / 3) * 0.5f;
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        if (fromRight) x = usedX - 1 - x;
        if (fromBottom) y = usedY - 1 - y;
        // Offsets from the top left corner, x to the right, y downward.
        const float left = startX + stepX * static_cast<float>(x);
        const float top = startY + stepY * static_cast<float>(y);
        RectTransform& c = *cells[static_cast<size_t>(i)];
        c.anchorMin = c.anchorMax = {0.0f, 1.0f};
        c.sizeDelta = cellSize;
        // anchoredPosition places the pivot, not the corner, and y points up here: a 100 wide cell
        // with pivot 0.5 sits at left + 50.
        c.anchoredPosition = {left + cellSize.x * c.pivot.x,
                              -top - cellSize.y * (1.0f - c.pivot.y)};
    }
}
