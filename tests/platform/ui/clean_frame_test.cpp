// A frame with nothing to redo skips the layout walk; every change made after
// such frames must still be laid out by the next sync, as a walk would.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

class CleanFrameTest : public UiTest {
  public:
    // For the cases' changes.
    using UiTest::canvas;
    RectTransform* panel = nullptr;
    RectTransform* child = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        // The panel's pivot point at (400, 600), its rect 300 x 200; the
        // child anchored to the panel's top right corner (550, 700).
        panel = &Element("Panel", nullptr, {400, 600}, {300, 200}, false);
        child = &Element("Child", &panel->gameObject(), {50, 60}, {40, 40});
        child->anchorMin = child->anchorMax = {1, 1};
        // Several frames with nothing changed: the later ones skip the walk.
        h.Step(5);
    }

  protected:
    // Where the child's pivot is, in canvas units.
    Vector2 ChildAt() const { return canvas->WorldToCanvas(child->transform().position().xy()); }
};

struct Change {
    const char* name;
    std::function<void(CleanFrameTest&)> apply;
    Vector2 want;      // the child's pivot afterwards, in canvas units
    Vector2 anchored;  // and its anchoredPosition, as the sync leaves it
};

std::vector<Change> Changes() {
    return {
        {"none", [](CleanFrameTest&) {}, {600, 760}, {50, 60}},
        {"anchoredPosition",
         [](CleanFrameTest& t) {
             t.child->anchoredPosition = {-20, 5};
         },
         {530, 705},
         {-20, 5}},
        {"one axis of anchoredPosition",
         [](CleanFrameTest& t) { t.child->anchoredPosition.y = -30; },
         {600, 670},
         {50, -30}},
        {"the parent's size",
         [](CleanFrameTest& t) {
             t.panel->sizeDelta = {500, 100};
         },
         {700, 710},
         {50, 60}},
        {"the child's anchors",
         [](CleanFrameTest& t) {
             t.child->anchorMin = t.child->anchorMax = {0.5f, 0.5f};
         },
         {450, 660},
         {50, 60}},
        {"the parent's pivot",
         [](CleanFrameTest& t) {
             t.panel->pivot = {0, 0};
         },
         {750, 860},
         {50, 60}},
        {"the parent's anchoredPosition",
         [](CleanFrameTest& t) {
             t.panel->anchoredPosition = {100, 100};
         },
         {300, 260},
         {50, 60}},
        {"the child's local position (as a tween writes it)",
         [](CleanFrameTest& t) { t.child->transform().localPosition.x += 25.0f; },
         {625, 760},
         {75, 60}},
        {"the child's world position",
         [](CleanFrameTest& t) {
             t.child->transform().SetPosition(Vector3(t.canvas->CanvasToWorld({610, 700}).x,
                                                      t.canvas->CanvasToWorld({610, 700}).y, 0.0f));
         },
         {610, 700},
         {60, 0}},
    };
}

class CleanFrameChangeTest : public CleanFrameTest, public ::testing::WithParamInterface<size_t> {};

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = Changes()[info.param].name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace

TEST_P(CleanFrameChangeTest, IsLaidOutByTheNextFrameAndStays) {
    const Change c = Changes()[GetParam()];
    c.apply(*this);
    h.Step(1);
    EXPECT_NEAR(ChildAt().x, c.want.x, 1e-2f);
    EXPECT_NEAR(ChildAt().y, c.want.y, 1e-2f);
    EXPECT_NEAR(child->anchoredPosition.x, c.anchored.x, 1e-2f);
    EXPECT_NEAR(child->anchoredPosition.y, c.anchored.y, 1e-2f);
    h.Step(3);
    EXPECT_NEAR(ChildAt().x, c.want.x, 1e-2f);
    EXPECT_NEAR(ChildAt().y, c.want.y, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Changes, CleanFrameChangeTest,
                         ::testing::Range<size_t>(0, Changes().size()), CaseName);

TEST_F(CleanFrameTest, AGridChangedAfterCleanFramesLaysOutAsAFreshOne) {
    // Two sheets in the same place: one changed after clean frames, one made
    // with the final settings.
    auto sheet = [&](const char* name, Vector2 cell, float padLeft) {
        RectTransform& s = Element(name, nullptr, {540, 1200}, {400, 400}, false);
        auto& g = s.gameObject().AddComponent<GridLayoutGroup>();
        g.cellSize = cell;
        g.padding.left = padLeft;
        for (int i = 0; i < 3; ++i) Element("Cell", &s.gameObject(), {0, 0}, {10, 10});
        return &g;
    };
    GridLayoutGroup* changed = sheet("Changed", {100, 100}, 0);
    h.Step(5);
    GridLayoutGroup* fresh = sheet("Fresh", {150, 120}, 30);
    h.Step(5);
    changed->cellSize = {150, 120};
    changed->padding.left = 30;
    h.Step(1);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Vector3 a = changed->gameObject().GetChild(i)->transform().position();
        const Vector3 b = fresh->gameObject().GetChild(i)->transform().position();
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_EQ(changed->gameObject().GetChild(i)->GetComponent<RectTransform>()->sizeDelta.x,
                  150.0f);
    }
}

TEST_F(CleanFrameTest, AScreenResizeAfterCleanFramesIsLaidOut) {
    // Anchored to the canvas's right edge: a wider screen moves it.
    child->gameObject().SetParent(&Root());
    child->anchorMin = child->anchorMax = {1, 0};
    child->anchoredPosition = {-100, 100};
    h.Step(5);
    ASSERT_TRUE(Screen::SetResolution(1440, 1920));
    h.Step(1);
    EXPECT_NEAR(ChildAt().x, Canvas::Width() - 100.0f, 1e-2f);
    EXPECT_NEAR(ChildAt().y, 100.0f, 1e-2f);
}

TEST(RectTransformLayoutFields, AreOneBlockInTheirOrder) {
    // The canvas compares them as one block of bytes.
    UiHarness h;
    auto& r = h.scene().CreateGameObject("E").AddComponent<RectTransform>();
    const auto* first = static_cast<const Vector2*>(r.LayoutFields());
    EXPECT_EQ(first, &r.anchorMin);
    EXPECT_EQ(first + 1, &r.anchorMax);
    EXPECT_EQ(first + 2, &r.pivot);
    EXPECT_EQ(first + 3, &r.anchoredPosition);
    EXPECT_EQ(first + 4, &r.sizeDelta);
    EXPECT_EQ(RectTransform::kLayoutFieldsBytes, 5 * sizeof(Vector2));
}
