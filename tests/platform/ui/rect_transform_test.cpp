/*
 * Checks how anchors, pivot, position and size turn into rectangles, with the expected numbers
 * worked out by hand. Tests set the fields of an element and read it back in canvas units, where
 * the height is 1920 and the width follows the screen's shape, or in screen pixels. Later ones
 * cover parent scale and rotation, hit testing, and the link between anchoredPosition and the
 * Transform's localPosition, in which the latest write counts.
 */
#include <cmath>

#include "ui_fixture.h"

namespace {
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect want;  // canvas units on a 1080 x 1920 canvas
};
}  // namespace

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorAndPivotCases) {
    // Size is the anchor span times the parent's size, plus sizeDelta. The pivot sits at the same
    // fraction of the anchor span, plus anchoredPosition. For "stretch, inset" the width is 1080 -
    // 40 = 1040 and the pivot is at x 540, so the left edge is 540 - 520 = 20.
    const RectCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {490, 935, 100, 50}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {100, 50},
         {520, 895, 100, 50}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top right, pivot top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {970, 1850, 100, 50}},
        {"top left pivot on centre anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {540, 910, 100, 50}},
        {"stretch, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        {"stretch, shifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {15, 0}, {0, 0}, {15, 0, 1080, 1920}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
        {"left column, pivot left",
         {0, 0},
         {0, 1},
         {0, 0.5f},
         {5, 0},
         {120, -20},
         {5, 10, 120, 1900}},
        {"stretch with pivot off centre",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 0},
         {0, 0},
         {0, 0},
         {270, 480, 540, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& go = h.scene().CreateGameObject(c.what, &Root());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ExpectRectNear(rt.CanvasRect(), c.want);
        // 1080 x 1920 is one screen pixel per canvas unit.
        ExpectRectNear(rt.ScreenRect(), c.want);
        EXPECT_NEAR(rt.rect().width, c.want.width, 0.01f);
        // The local rectangle is measured from the pivot: 100 wide with pivot 0.5 starts at -50.
        EXPECT_NEAR(rt.rect().x, -c.pivot.x * c.want.width, 0.01f);
    }
}

TEST_F(RectTransformTest, TallScreenNarrowsTheCanvas) {
    Screen::SetResolution(1080, 2340);
    // The height is fixed, so the width is 1080 * 1920 / 2340.
    EXPECT_NEAR(Canvas::Width(), 886.1538f, 0.001f);
    EXPECT_FLOAT_EQ(Canvas::Height(), 1920.0f);

    auto& full = FullScreen("Full");
    ExpectRectNear(full.CanvasRect(), {0, 0, 886.1538f, 1920});
    ExpectRectNear(full.ScreenRect(), {0, 0, 1080, 2340});

    // A badge held to the right edge, 100 units square, 20 units in.
    GameObject& go = h.scene().CreateGameObject("Badge", &Root());
    auto& badge = go.AddComponent<RectTransform>();
    badge.anchorMin = badge.anchorMax = {1.0f, 0.5f};
    badge.pivot = {1.0f, 0.5f};
    badge.anchoredPosition = {-20.0f, 0.0f};
    badge.sizeDelta = {100.0f, 100.0f};
    // The right edge is at 886.15 - 20 = 866.15, and the badge reaches 100 units to the left of
    // it.
    ExpectRectNear(badge.CanvasRect(), {766.1538f, 910, 100, 100});
    const float k = 2340.0f / 1920.0f;  // screen pixels per canvas unit
    ExpectRectNear(badge.ScreenRect(), {766.1538f * k, 910 * k, 100 * k, 100 * k}, 0.05f);
}

TEST_F(RectTransformTest, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
    GameObject& go = h.scene().CreateGameObject("Corner", &Root());
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1.0f, 1.0f};
    rt.sizeDelta = {50.0f, 50.0f};
    ExpectRectNear(rt.CanvasRect(), {1030, 1870, 50, 50});
    h.Step();
    Screen::SetResolution(1080, 2340);
    h.Step();
    ExpectRectNear(rt.CanvasRect(), {836.1538f, 1870, 50, 50});
    // The resize moves the element's local position, and the frame's sync must not take that for a
    // move made by game code and write it back as an offset.
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 0.0f);
}

TEST_F(RectTransformTest, BadScreenSizesAreRefusedOrReplaced) {
    EXPECT_FALSE(Screen::SetResolution(0, 1920));
    EXPECT_EQ(Screen::width, 1080);
    EXPECT_TRUE(h.LogContains("refused"));
    Screen::height = 0;  // written directly: computations fall back
    EXPECT_FLOAT_EQ(Canvas::Width(), 1080.0f);
    EXPECT_TRUE(h.LogContains("not usable"));
}

TEST_F(RectTransformTest, OffsetsReadAndWriteTheCorners) {
    auto& rt = FullScreen("Panel", nullptr, false);
    rt.SetOffsetMin({10.0f, 20.0f});
    rt.SetOffsetMax({-30.0f, -40.0f});
    EXPECT_EQ(rt.offsetMin(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(rt.offsetMax(), (Vector2{-30.0f, -40.0f}));
    // Offsets run from the anchors to the corners, so the width is 1080 - 10 - 30 = 1040 and the
    // height 1920 - 20 - 40 = 1860.
    ExpectRectNear(rt.CanvasRect(), {10, 20, 1040, 1860});

    // Same idea on fixed anchors with the pivot at a corner.
    auto& box = Element("Box", nullptr, {100, 100}, {40, 40}, false);
    box.pivot = {0.0f, 0.0f};
    box.anchoredPosition = {100, 100};
    // Moves the upper right corner alone: the lower left stays at (100, 100), so the size becomes
    // 100 x 50.
    box.SetOffsetMax({200.0f, 150.0f});
    ExpectRectNear(box.CanvasRect(), {100, 100, 100, 50});
    // Resizing keeps the pivot in place, here the left edge at 100.
    box.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 30.0f);
    ExpectRectNear(box.CanvasRect(), {100, 100, 30, 50});
}

TEST_F(RectTransformTest, ParentScaleAndRotationCarryToChildren) {
    auto& parent = Element("Parent", nullptr, {540, 960}, {200, 200}, false);
    auto& child = FullScreen("Child", &parent.gameObject(), false);
    parent.transform().localScale = {0.5f, 0.5f, 1.0f};
    ExpectRectNear(child.CanvasRect(), {490, 910, 100, 100});

    parent.transform().localScale = {1.0f, 1.0f, 1.0f};
    // Centred in the parent at (540, 960). After a quarter turn its 200 x 40 box is 40 wide and
    // 200 high, so it starts at (520, 860).
    auto& bar = Element("Bar", &parent.gameObject(), {100, 100}, {200, 40}, false);
    bar.transform().localRotation = 90.0f;
    ExpectRectNear(bar.CanvasRect(), {520, 860, 40, 200});

    // A square turned 45 degrees: hit inside the diamond, not in the box's corners.
    auto& diamond = Element("Diamond", nullptr, {300, 300}, {100, 100});
    // The corners now lie 70.7 units from the centre along the axes. A point 60 to the right is
    // inside; one at (45, 45) is outside, as 45 + 45 exceeds 70.7, though the unturned square
    // would hold it.
    diamond.transform().localRotation = 45.0f;
    EXPECT_TRUE(diamond.ContainsScreenPoint(Px({360, 300})));
    EXPECT_FALSE(diamond.ContainsScreenPoint(Px({345, 345})));
    EXPECT_TRUE(diamond.ContainsScreenPoint(Px({320, 320})));

    // Scaled to nothing (a popup before it opens): never hit.
    diamond.transform().localScale = {0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(diamond.ContainsScreenPoint(Px({300, 300})));
}

TEST_F(RectTransformTest, LatestWrittenPositionWins) {
    auto& rt = Element("Piece", nullptr, {100, 100}, {50, 50}, false);
    h.Step();
    EXPECT_FLOAT_EQ(rt.transform().localPosition.x,
                    100.0f - 540.0f);  // relative to the canvas's centre pivot

    // A tween or game code moving the Transform.
    rt.transform().localPosition.x += 40.0f;
    // The frame's sync carries the Transform's move back into anchoredPosition: 100 + 40 = 140.
    h.Step();
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 140.0f);
    ExpectRectNear(rt.CanvasRect(), {115, 75, 50, 50});

    // A world position, as a dragged icon gets one.
    rt.transform().SetPosition(Root().transform().TransformPoint({0.0f, 0.0f}));
    // No frame has run since the position was set, so reading the rectangle has to pick up the
    // change itself.
    ExpectRectNear(rt.CanvasRect(), {515, 935, 50, 50});
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 540.0f);

    // anchoredPosition written after that: it stands.
    rt.anchoredPosition = {200.0f, 300.0f};
    ExpectRectNear(rt.CanvasRect(), {175, 275, 50, 50});

    // A new parent keeps the local position, as SetParent does.
    auto& holder = Element("Holder", nullptr, {540, 960}, {300, 300}, false);
    // Brings localPosition up to date with the anchoredPosition just written, 200 - 540 = -340,
    // before it is saved for comparison.
    h.Step();
    const float localBefore = rt.transform().localPosition.x;
    rt.gameObject().SetParent(&holder.gameObject());
    rt.SyncTransform();
    EXPECT_FLOAT_EQ(rt.transform().localPosition.x, localBefore);
    // The holder's pivot is at its centre, 150 units from the left edge that the anchor refers to,
    // so -340 becomes -190.
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, localBefore + 150.0f);
}
