#pragma once
// The rows of an open list. The list view keeps only the rows in view:
// each comes from the pool "GamePlay" (template "Item") when it scrolls in
// and goes back when it scrolls out or the list closes.

#include <vector>

#include "model/item_display_data.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/recycling_list_view.h"

class Item;
class RectTransform;

class ScrollItemSetter : public Behaviour, public RecyclingListDelegate {
  public:
    static constexpr float CELL_HEIGHT = 230.0f;
    static constexpr float CELL_SPACING = 20.0f;
    // Room above the first row and below the last: rows x 250 + 580 in all.
    static constexpr float kPaddingTop = 400.0f;
    static constexpr float kPaddingBottom = 200.0f;

    Handle<GameObject> grid;          // parent of the rows (the scrolled content)
    Handle<RectTransform> contentRt;  // the scrolled content
    Handle<RecyclingListView> listView;
    std::vector<Handle<Item>> items;  // rows in view, by record order

    // Binds the records and opens the list at its first row.
    void SpawnItems(const ScrollData& data);
    // Gives every row back to "GamePlay" and forgets the records.
    void DespawnItems();

    const ScrollData& data() const { return data_; }
    // The row in view showing record `row` (its position in the list), or null.
    Item* VisibleItem(int row) const;
    // The row in view bound to this list index, or null.
    Item* VisibleItemOfIndex(int index) const;

    // The list view's delegate.
    int GetNumberOfCells(RecyclingListView& list) override;
    float GetCellViewSize(RecyclingListView& list, int dataIndex) override;
    RecyclingCellView* GetCellView(RecyclingListView& list, int dataIndex, int cellIndex) override;
    bool ReleaseCellView(RecyclingListView& list, RecyclingCellView& view) override;

    // Parts by name (see Item::Bind).
    void Bind();
    void Awake() override;
    void OnEnable() override { Bind(); }

  private:
    void SyncItems();
    ScrollData data_;
};
