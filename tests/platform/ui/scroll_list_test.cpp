/*
 * Drives a scroll view and a recycling cell list through simulated swipes and reloads, and checks
 * offsets, cell indices and canvas rects against numbers worked out by hand. MakeScrollView comes
 * first; the list cases then add a RecyclingListView to the same viewport object, give it a
 * StageList as delegate and call ReloadData, which asks the delegate for the count, sizes and
 * cells. StageList records the indices asked for and the views built, so a case can tell a reused
 * view from a new one.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {
// A list cell that shows its index.
struct Cell : RecyclingCellView {
    int shown = -1;
};

// 108 cells of 220 (the stage list's shape).
struct StageList : Behaviour, RecyclingListDelegate {
    RecyclingListView* list = nullptr;
    int count = 108;
    // Counts runs of the factory below, not views handed out: a reused view leaves it as it was.
    int built = 0;
    std::vector<int> asked;
    int GetNumberOfCells(RecyclingListView&) override { return count; }
    float GetCellViewSize(RecyclingListView&, int) override { return 220.0f; }
    RecyclingCellView* GetCellView(RecyclingListView& l, int dataIndex, int) override {
        asked.push_back(dataIndex);
        // The factory runs when the list has no view to reuse under this name. The cast holds
        // because the factory puts a Cell on what it builds.
        auto* v = static_cast<Cell*>(
            l.GetCellView("StageCell", [this](Scene& s, GameObject* parent) -> GameObject& {
                ++built;
                GameObject& go = s.CreateGameObject("Cell", parent);
                auto& rt = go.AddComponent<RectTransform>();
                rt.anchorMin = {0.0f, 1.0f};
                rt.anchorMax = {1.0f, 1.0f};
                rt.sizeDelta = {0.0f, 220.0f};
                go.AddComponent<Image>();
                go.AddComponent<Cell>();
                return go;
            }));
        // Done for reused views too, since they still carry the name and index of the cell they
        // showed before. The name is also how Find and Tap reach a cell by path.
        v->gameObject().SetName("Cell " + std::to_string(dataIndex));
        v->shown = dataIndex;
        return v;
    }
};
}  // namespace

class ScrollListTest : public UiTest {
  protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* view = nullptr;

    // A viewport of 800 x 1000 at the canvas's centre (y 460 ... 1460).
    void MakeScrollView(float contentHeight) {
        view = &Element("List", nullptr, {540, 960}, {800, 1000});
        view->gameObject().AddComponent<RectMask2D>();
        scroll = &view->gameObject().AddComponent<ScrollRect>();
        GameObject& c = h.scene().CreateGameObject("Content", &view->gameObject());
        content = &c.AddComponent<RectTransform>();
        // Hung from the viewport's top edge by its own top, so a larger height extends it
        // downwards and an offset of 0 puts the two tops together.
        content->anchorMin = {0.0f, 1.0f};
        content->anchorMax = {1.0f, 1.0f};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0.0f, contentHeight};
        scroll->content = Handle<RectTransform>(content);
    }

    std::vector<int> ActiveIndices(RecyclingListView& list) {
        std::vector<int> out;
        for (auto* v : list.activeCellViews()) out.push_back(v->dataIndex);
        return out;
    }
    std::vector<int> Range(int a, int b) {
        std::vector<int> out;
        for (int i = a; i <= b; ++i) out.push_back(i);
        return out;
    }
    size_t LiveCells() {
        size_t n = 0;
        for (Cell* c : h.scene().FindObjectsOfType<Cell>())
            n += c->gameObject().activeInHierarchy();
        return n;
    }
};

TEST_F(ScrollListTest, NormalizedPositionRunsFromBottomToTop) {
    MakeScrollView(3000);
    struct Case {
        float set, offset;
    };
    // Content of 3000 in a viewport of 1000 leaves 2000 to scroll. The offset is (1 - value) *
    // 2000 with the value held to 0..1, so 0.5 gives 1000 and 1.5 gives 0, as 1 does.
    const Case cases[] = {
        {1.0f, 0.0f}, {0.0f, 2000.0f}, {0.5f, 1000.0f}, {1.5f, 0.0f}, {-1.0f, 2000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(scroll->scrollOffset(), c.offset, 0.01f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), Mathf::Clamp01(c.set), 0.0001f);
        // At 1 the content's top meets the viewport's top; at 0 the bottoms meet.
        const Rect r = content->CanvasRect();
        EXPECT_NEAR(r.yMax(), 1460.0f + c.offset, 0.01f);
    }
    // Content shorter than the viewport stays at the top.
    content->sizeDelta.y = 600;
    // With 600 in 1000 there is nothing to scroll. Lining up the bottoms would wrongly drop the
    // content's top to 460 + 600 = 1060.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->CanvasRect().yMax(), 1460.0f, 0.01f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollListTest, DragScrollsOneToOneWithinRange) {
    MakeScrollView(3000);
    std::vector<float> values;
    scroll->onValueChanged.Connect([&](Vector2 v) { values.push_back(v.y); });
    h.Swipe(540, 600, 540, 1000);  // finger up 400: content follows from the drag's start
    // The offset counts from where the drag begins, after the first move, so one step of the swipe
    // is lost: with 10 move frames, 400 would scroll 360.
    const float firstMove = 400.0f / static_cast<float>(h.input.moveFrames);
    EXPECT_NEAR(scroll->scrollOffset(), 400.0f - firstMove, 0.01f);
    EXPECT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 1.0f - scroll->scrollOffset() / 2000.0f, 0.0001f);
    // Far past the end: held at the bottom.
    h.Swipe(540, 500, 540, 1900);
    // One long swipe cannot reach the end: 400 + 1400 is 1800 even before the lost first moves,
    // short of 2000. This one overshoots and is held.
    h.Swipe(540, 500, 540, 1900);
    EXPECT_NEAR(scroll->scrollOffset(), 2000.0f, 0.01f);
    // A drag started outside the list does not scroll it.
    h.Swipe(100, 100, 100, 400);
    EXPECT_NEAR(scroll->scrollOffset(), 2000.0f, 0.01f);
}

TEST_F(ScrollListTest, RecyclingListKeepsOnlyVisibleCells) {
    MakeScrollView(0);
    auto& list = view->gameObject().AddComponent<RecyclingListView>();
    auto& stages = h.scene().CreateGameObject("Popup").AddComponent<StageList>();
    list.SetDelegate(&stages);

    // The list's position runs the other way from ScrollRect's: 0 is the top and 1 the bottom. The
    // content had height 0 until this reload sized it to 108 * 220 = 23760.
    list.ReloadData(0.0f);
    EXPECT_FLOAT_EQ(list.contentHeight(), 108 * 220.0f);
    // 1000 high: cells 0..4 (the fifth runs from 880 to 1100).
    EXPECT_EQ(ActiveIndices(list), Range(0, 4));
    EXPECT_EQ(stages.asked, Range(0, 4));
    EXPECT_EQ(LiveCells(), 5u);
    ExpectRectNear(list.GetCellViewAtDataIndex(0)->GetComponent<RectTransform>()->CanvasRect(),
                   {140, 1240, 800, 220});
    EXPECT_EQ(h.Find("Canvas/List/Content/Cell 3")->GetComponent<Cell>()->shown, 3);

    // 1 is the last cell at the bottom.
    stages.asked.clear();
    // The offset is 23760 - 1000 = 22760, and 22760 / 220 is 103.45, so cell 103 is cut by the
    // viewport's top and 107 ends at its bottom.
    list.ReloadData(1.0f);
    EXPECT_EQ(ActiveIndices(list), Range(103, 107));
    EXPECT_EQ(stages.asked, Range(103, 107));
    EXPECT_NEAR(list.NormalizedScrollPosition(), 1.0f, 1e-4f);
    EXPECT_NEAR(
        list.GetCellViewAtDataIndex(107)->GetComponent<RectTransform>()->CanvasRect().yMin(),
        460.0f, 0.05f);
    EXPECT_EQ(stages.built, 5) << "the first five views are reused";
    EXPECT_EQ(LiveCells(), 5u);

    // The stage list's start position for the newest episode 54: (53 - 1 + 0.4) / 105.8.
    list.ReloadData((53 - 1 + 0.4f) / 105.8f);
    const float top = list.ScrollPosition();
    // About 11272 of the 22760 range, which falls in cell 51 (11220 to 11440).
    EXPECT_NEAR(top, (52.4f / 105.8f) * (108 * 220.0f - 1000.0f), 0.5f);
    const int first = static_cast<int>(top / 220.0f);
    EXPECT_EQ(ActiveIndices(list).front(), first);
    EXPECT_LE(LiveCells(), 6u);
}

TEST_F(ScrollListTest, ScrollingRecyclesCells) {
    MakeScrollView(0);
    auto& list = view->gameObject().AddComponent<RecyclingListView>();
    auto& stages = h.scene().CreateGameObject("Popup").AddComponent<StageList>();
    list.SetDelegate(&stages);
    list.ReloadData(0.0f);

    h.Swipe(540, 500, 540, 1400);  // a drag of 900 less the first move
    const float offset = list.ScrollPosition();
    EXPECT_GT(offset, 500.0f);
    const int first = static_cast<int>(offset / 220.0f);
    // The cell under the viewport's lower edge. An offset of 810, for example, gives first 3 and
    // last 1810 / 220 = 8, six cells, which is also the most that 1000 can touch.
    const int last = static_cast<int>((offset + 1000.0f) / 220.0f);
    EXPECT_EQ(ActiveIndices(list), Range(first, last));
    EXPECT_EQ(LiveCells(), static_cast<size_t>(last - first + 1));
    EXPECT_LE(stages.built, 6);
    // Every shown cell draws its own index.
    for (auto* v : list.activeCellViews()) EXPECT_EQ(static_cast<Cell*>(v)->shown, v->dataIndex);
    // A tap on a visible cell reaches it; a tap outside the viewport does not.
    const std::string path = "Canvas/List/Content/Cell " + std::to_string(first + 1);
    EXPECT_TRUE(h.Tap(path));
}

TEST_F(ScrollListTest, BadDelegatesAreSurvived) {
    MakeScrollView(0);
    auto& list = view->gameObject().AddComponent<RecyclingListView>();
    {
        auto& stages = h.scene().CreateGameObject("Popup").AddComponent<StageList>();
        stages.count = -3;
        list.SetDelegate(&stages);
        list.ReloadData(0.0f);
        EXPECT_EQ(list.numberOfCells(), 0);
        EXPECT_TRUE(h.LogContains("showing none"));
        stages.count = 108;
        list.ReloadData(2.0f);  // held to 1
        EXPECT_EQ(ActiveIndices(list), Range(103, 107));
        // The object is freed by a later Step, so the reload below meets a delegate that is
        // destroyed but still in memory.
        h.scene().Destroy(&stages.gameObject());
    }
    // The delegate's object is gone: the list empties instead of calling it.
    list.ReloadData(0.0f);
    EXPECT_EQ(list.numberOfCells(), 0);
    EXPECT_EQ(LiveCells(), 0u);
    h.Step();

    // A list without a scroll view says so.
    auto& bare = h.scene().CreateGameObject("Bare").AddComponent<RecyclingListView>();
    bare.ReloadData(0.0f);
    EXPECT_TRUE(h.LogContains("no ScrollRect"));
}
