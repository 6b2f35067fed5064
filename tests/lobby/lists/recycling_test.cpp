// Only the rows in view exist; they come from the pool "GamePlay" and go
// back as they scroll out and when the list closes.

#include <gtest/gtest.h>

#include <string>

#include "lists_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"

namespace {
using P = ScrollPanelType;

void Highest(int rank) {
    GameDataManager::itemLevels = {};
    GameDataManager::itemLevels[0] = rank;
}
}  // namespace

class RecyclingTest : public ListsFixture {
  protected:
    // Rows whose band overlaps the view at the current position.
    int ExpectedInView() const {
        const RecyclingListView* list = List();
        const ScrollRect* scroll = list->GetComponent<ScrollRect>();
        const float top = scroll->scrollOffset();
        const float bottom = top + scroll->viewportHeight();
        int n = 0;
        for (int i = 0; i < list->numberOfCells(); ++i) {
            const float t = list->CellTop(i);
            if (t + ScrollItemSetter::CELL_HEIGHT > top && t < bottom) ++n;
        }
        return n;
    }
    void ExpectOnlyRowsInView() const {
        const std::vector<Item*> rows = Rows();
        EXPECT_EQ(static_cast<int>(rows.size()), ExpectedInView());
        EXPECT_EQ(RowsOut(), rows.size());
        for (const Item* row : rows) {
            EXPECT_TRUE(row->gameObject().activeInHierarchy());
            EXPECT_EQ(row->gameObject().name(), "Row_" + std::to_string(row->itemData.index));
            EXPECT_EQ(row->itemData.index, Indices()[static_cast<size_t>(row->dataIndex)]);
        }
    }
};

TEST_F(RecyclingTest, OnlyTheRowsInViewExistAsTheListScrolls) {
    Highest(40);
    ShowLobby();
    OpenList(P::TrainingScrollPanel);
    ASSERT_EQ(Indices().size(), 40u);
    EXPECT_FLOAT_EQ(List()->contentHeight(), 40 * 250.0f + 580.0f);
    EXPECT_FLOAT_EQ(List()->NormalizedScrollPosition(), 0.0f);
    ExpectOnlyRowsInView();
    ASSERT_NE(RowOfIndex(0), nullptr);
    EXPECT_LT(Rows().size(), 12u);
    // Rows are stacked 250 apart under the top room.
    EXPECT_FLOAT_EQ(List()->CellTop(0), ScrollItemSetter::kPaddingTop);
    EXPECT_FLOAT_EQ(List()->CellTop(1) - List()->CellTop(0), 250.0f);

    for (float position : {0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(position);
        List()->SetNormalizedScrollPosition(position);
        h.Step(1);
        ExpectOnlyRowsInView();
    }
    EXPECT_NE(RowOfIndex(39), nullptr);
    EXPECT_EQ(RowOfIndex(0), nullptr);
    EXPECT_EQ(h.scene().Find("Canvas/GameBoardPanel/ScrollPanelRoot/TrainingScrollPanel/"
                             "ScrollItemSetter/Viewport/Content/Row_0"),
              nullptr);
}

TEST_F(RecyclingTest, AFingerDragScrollsTheList) {
    Highest(40);
    ShowLobby();
    OpenList(P::TrainingScrollPanel);
    const Vector2 from = Canvas::CanvasToScreen({Canvas::Width() * 0.5f, 700.0f});
    const Vector2 to = Canvas::CanvasToScreen({Canvas::Width() * 0.5f, 1500.0f});
    input->Swipe(from.x, from.y, to.x, to.y);
    h.Step(1);
    EXPECT_GT(List()->NormalizedScrollPosition(), 0.0f);
    EXPECT_EQ(RowOfIndex(0), nullptr);  // 800 units up: the first rows left
    ExpectOnlyRowsInView();
}

TEST_F(RecyclingTest, ClosingGivesEveryRowBackAndReopeningStartsAtTheTop) {
    Highest(40);
    ShowLobby();
    OpenList(P::TrainingScrollPanel);
    List()->SetNormalizedScrollPosition(1.0f);
    h.Step(1);
    const size_t shown = Rows().size();
    ASSERT_GT(shown, 0u);
    panel->DespawnCurrentScrollPanel();
    EXPECT_EQ(RowsOut(), 0u);
    ObjectPool* pool = PoolManager::GetPool("GamePlay");
    ASSERT_NE(pool, nullptr);
    const size_t free = pool->freeCount("Item");
    EXPECT_GE(free, shown);
    // The next list takes its rows from the pool: no new row is built.
    OpenList(P::TrainingScrollPanel);
    EXPECT_FLOAT_EQ(List()->NormalizedScrollPosition(), 0.0f);
    ASSERT_NE(RowOfIndex(0), nullptr);
    EXPECT_EQ(pool->freeCount("Item") + RowsOut(), free);
    ExpectOnlyRowsInView();
    // Another list reuses them too.
    OpenList(P::MedalScrollPanel);
    EXPECT_EQ(pool->freeCount("Item") + RowsOut(), free);
    ExpectOnlyRowsInView();
}

TEST_F(RecyclingTest, ABlinkOrRedrawOfARowOutOfViewDoesNothing) {
    ShowLobby();
    OpenList(P::MedalScrollPanel);
    Item* first = RowOfIndex(0);
    ASSERT_NE(first, nullptr);
    Handle<Item> kept(first);
    ASSERT_EQ(RowOfIndex(9), nullptr);  // the last medal is below the view
    // Reopening the medal list blinks row 0 and row 9: only row 0 is there.
    panel->ReSpawnScrollPanel(P::MedalScrollPanel, 9);
    Item* row0 = RowOfIndex(0);
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(row0->image.Get()->color, sprites->ridialCommanderColors[0]);
    h.Advance(0.3);
    EXPECT_EQ(row0->image.Get()->color, Color::white());
    h.Advance(0.3);
    EXPECT_EQ(row0->image.Get()->color, sprites->ridialCommanderColors[0]);
    h.Advance(0.5);
    EXPECT_EQ(row0->image.Get()->color, Color::white());
    // The row of the earlier opening went back to the pool: its handle is gone.
    EXPECT_EQ(kept.Live(), nullptr);
    // Scrolled away, a row's handle resolves to nothing and no row is bound
    // to its index, so a late redraw finds nothing to draw.
    Handle<Item> top(row0);
    List()->SetNormalizedScrollPosition(1.0f);
    h.Step(1);
    EXPECT_EQ(RowOfIndex(0), nullptr);
    EXPECT_EQ(top.Live(), nullptr);
    ExpectOnlyRowsInView();
}
