/*
 * Checks where a grid layout puts its cells by comparing canvas rectangles with positions worked
 * out by hand. A helper builds a sheet of numbered cells, the test sets the grid's fields, and a
 * frame or a direct Rebuild applies them before the cells are looked up by path. Canvas y grows
 * upwards, so lower rows have smaller y values.
 */
#include <string>

#include "ui_fixture.h"

class GridLayoutTest : public UiTest {
  protected:
    // A sheet of `width` x `height` at the canvas's bottom left with n cells.
    GridLayoutGroup& Sheet(int n, float width = 1000, float height = 1000) {
        // Centring at half the size puts the bottom left corner on the canvas origin, so canvas
        // rectangles equal positions within the sheet.
        auto& sheet = Element("Sheet", nullptr, {width / 2, height / 2}, {width, height}, false);
        auto& grid = sheet.gameObject().AddComponent<GridLayoutGroup>();
        for (int i = 0; i < n; ++i)
            Element("Cell" + std::to_string(i), &sheet.gameObject(), {0, 0}, {10, 10});
        return grid;
    }
    Rect CellRect(int i) {
        return h.Find("Canvas/Sheet/Cell" + std::to_string(i))
            ->GetComponent<RectTransform>()
            ->CanvasRect();
    }
};

TEST_F(GridLayoutTest, SevenBySevenBoardInSiblingOrder) {
    auto& grid = Sheet(49, 1040, 1040);
    grid.cellSize = {140, 140};
    grid.spacing = {10, 10};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 7;
    h.Step();  // laid out at the frame's sync
    for (int i : {0, 6, 7, 24, 48}) {
        SCOPED_TRACE(i);
        const float col = static_cast<float>(i % 7), row = static_cast<float>(i / 7);
        // Rows count from the top. Cell 24 is column 3, row 3: x = 3 * 150 = 450 and y = 1040 -
        // 140 - 450 = 450, the middle of the board.
        ExpectRectNear(CellRect(i), {col * 150, 1040 - 140 - row * 150, 140, 140});
    }
    // Inactive cells take no place; the later ones move up.
    h.Find("Canvas/Sheet/Cell0")->SetActive(false);
    grid.Rebuild();
    ExpectRectNear(CellRect(1), {0, 900, 140, 140});
    ExpectRectNear(CellRect(7), {6 * 150, 900, 140, 140});
    ExpectRectNear(CellRect(8), {0, 750, 140, 140});
}

TEST_F(GridLayoutTest, StartCornersAndAxes) {
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        int col[5], row[5];  // of cells 0..4, in a grid of 2 columns (3 rows)
    };
    using C = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // Columns count from the left and rows from the top, whatever the start corner. From
    // LowerLeft, cells 0 and 1 therefore sit in row 2 and cell 4 alone in row 0.
    const Case cases[] = {
        {C::UpperLeft, A::Horizontal, {0, 1, 0, 1, 0}, {0, 0, 1, 1, 2}},
        {C::UpperRight, A::Horizontal, {1, 0, 1, 0, 1}, {0, 0, 1, 1, 2}},
        {C::LowerLeft, A::Horizontal, {0, 1, 0, 1, 0}, {2, 2, 1, 1, 0}},
        {C::LowerRight, A::Horizontal, {1, 0, 1, 0, 1}, {2, 2, 1, 1, 0}},
        {C::UpperLeft, A::Vertical, {0, 0, 0, 1, 1}, {0, 1, 2, 0, 1}},
    };
    auto& grid = Sheet(5, 200, 300);
    grid.cellSize = {100, 100};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner) * 10 + static_cast<int>(c.axis));
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        grid.constraint = c.axis == A::Horizontal ? GridLayoutGroup::Constraint::FixedColumnCount
                                                  : GridLayoutGroup::Constraint::FixedRowCount;
        grid.constraintCount = c.axis == A::Horizontal ? 2 : 3;
        grid.Rebuild();
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            ExpectRectNear(CellRect(i), {100.0f * c.col[i], 200.0f - 100.0f * c.row[i], 100, 100});
        }
    }
}

TEST_F(GridLayoutTest, FlexibleFitsColumnsAndAlignsTheBlock) {
    // A list row layout: one cell a line, the canvas wide.
    auto& grid = Sheet(3, 1080, 900);
    // One column fits. The first row starts at 900 - 230 = 670, and the third is two steps of 250
    // lower, at 170.
    grid.cellSize = {1080, 230};
    grid.spacing = {0, 20};
    grid.Rebuild();
    ExpectRectNear(CellRect(0), {0, 670, 1080, 230});
    ExpectRectNear(CellRect(2), {0, 170, 1080, 230});

    // Three 100-wide cells in 400 with padding, centred: 1 column would not fit 2.
    auto& sheet = *h.Find("Canvas/Sheet")->GetComponent<RectTransform>();
    sheet.sizeDelta = {400, 400};
    sheet.anchoredPosition = {200, 200};
    grid.cellSize = {100, 100};
    grid.spacing = {50, 0};
    grid.padding.left = 20;
    grid.childAlignment = TextAnchor::MiddleCenter;
    grid.Rebuild();
    // Room 380 fits two columns (100 + 50 + 100); the block of 250 x 200 is centred in
    // 380 x 400 after the left padding.
    ExpectRectNear(CellRect(0), {20 + 65, 100 + 100, 100, 100});
    // Spare room is (380 - 250) / 2 = 65 across and (400 - 200) / 2 = 100 up. The lone third cell
    // keeps the left column instead of being centred in its row.
    ExpectRectNear(CellRect(1), {20 + 65 + 150, 200, 100, 100});
    ExpectRectNear(CellRect(2), {20 + 65, 100, 100, 100});
}

TEST_F(GridLayoutTest, BadConstraintCountCountsAsOne) {
    auto& grid = Sheet(2, 300, 300);
    grid.cellSize = {100, 100};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Taken as one column, so cell 1 falls into the second row, at y = 300 - 2 * 100 = 100.
    grid.constraintCount = 0;
    grid.Rebuild();
    EXPECT_TRUE(h.LogContains("constraint count below 1"));
    ExpectRectNear(CellRect(1), {0, 100, 100, 100});
}
