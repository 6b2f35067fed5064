/*
 * Feeds a recycling list view from a private copy of the records. SpawnItems stores the records
 * and reloads the list; the view then asks back through the delegate for the count, the height and
 * a row for a position, and returns rows through ReleaseCellView. GetCellView takes a pooled row,
 * binds it to its record and notes it in items, which the two Visible lookups search;
 * ReleaseCellView takes it out again and hands it to the pool.
 */
#include "lobby/scroll_item_setter.h"

#include <algorithm>

#include "lobby/item.h"
#include "model/item_display_text.h"
#include "platform/core/debug.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace {
constexpr const char* kRowPool = "GamePlay";
constexpr const char* kRowTemplate = "Item";
}  // namespace

void ScrollItemSetter::Awake() {
    Bind();
}

// Runs on wake, on each enable and on each SpawnItems, so it must bear repeating: the parts are
// looked up afresh, and one that is not found leaves its handle empty.
void ScrollItemSetter::Bind() {
    GameObject& go = gameObject();
    GameObject* viewport = go.Find("Viewport");
    GameObject* content = go.Find("Viewport/Content");
    grid = content ? content->handle() : Handle<GameObject>();
    contentRt = content ? content->GetComponent<RectTransform>() : nullptr;
    auto* scroll = go.GetComponent<ScrollRect>();
    if (scroll) {
        scroll->content = contentRt;
        scroll->viewport = viewport ? viewport->GetComponent<RectTransform>() : nullptr;
    }
    listView = go.GetComponent<RecyclingListView>();
    if (RecyclingListView* list = listView.Get()) {
        list->scrollRect = scroll;
        if (list->GetDelegate() != this) list->SetDelegate(this);
    }
}

void ScrollItemSetter::SpawnItems(const ScrollData& data) {
    // Copied, because ScrollPanel passes a temporary that ends with the call.
    data_.scrollItemList.assign(data.scrollItemList.begin(), data.scrollItemList.end());
    Bind();
    RecyclingListView* list = listView.Live();
    if (!list) {
        Debug::LogError("ScrollItemSetter: no list view");
        return;
    }
    list->SetDelegate(this);
    // With 20 rows the content is 400 + 20 x 230 + 19 x 20 + 200 = 5580 high.
    list->spacing = CELL_SPACING;
    list->paddingTop = kPaddingTop;
    list->paddingBottom = kPaddingBottom;
    // A list opens at its first row.
    list->ReloadData(0.0f);
    SyncItems();
}

void ScrollItemSetter::DespawnItems() {
    Debug::Log("DespawnItems");
    // Rows go back while items and the records are still filled; then both are emptied.
    if (RecyclingListView* list = listView.Live()) list->ReleaseAllCellViews();
    items.clear();
    data_.scrollItemList.clear();
}

Item* ScrollItemSetter::VisibleItem(int row) const {
    for (const Handle<Item>& h : items) {
        Item* item = h.Live();
        if (item && item->gameObject().activeInHierarchy() && item->dataIndex == row) return item;
    }
    return nullptr;
}

// Matches the record's own index, not its place in the list: where hidden rows are left out, the
// row at place 5 may carry index 8.
Item* ScrollItemSetter::VisibleItemOfIndex(int index) const {
    for (const Handle<Item>& h : items) {
        Item* item = h.Live();
        if (item && item->gameObject().activeInHierarchy() && item->dataIndex >= 0 &&
            item->itemData.index == index)
            return item;
    }
    return nullptr;
}

int ScrollItemSetter::GetNumberOfCells(RecyclingListView&) {
    return static_cast<int>(data_.scrollItemList.size());
}

float ScrollItemSetter::GetCellViewSize(RecyclingListView&, int) {
    return CELL_HEIGHT;
}

RecyclingCellView* ScrollItemSetter::GetCellView(RecyclingListView& list, int dataIndex, int) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(data_.scrollItemList.size())) return nullptr;
    RectTransform* content = contentRt.Live();
    GameObject* parent = grid.Live();
    // When the grid handle is dead, the object of contentRt serves as the parent.
    if (!parent && content) parent = &content->gameObject();
    if (!PoolManager::HasPool(kRowPool)) {
        Debug::LogError("ScrollItemSetter: no pool GamePlay for the rows");
        return nullptr;
    }
    GameObject* row = PoolManager::Spawn(kRowPool, kRowTemplate, parent);
    if (!row) return nullptr;
    auto* item = row->GetComponent<Item>();
    if (!item) {
        // An object without an Item cannot serve as a row, so it goes straight back instead of
        // staying spawned.
        PoolManager::Despawn(*row);
        return nullptr;
    }
    // Reset, since a pooled row may still hold the position and scale of its last use.
    row->transform().localPosition = {0.0f, 0.0f, 0.0f};
    row->transform().localScale = {1.0f, 1.0f, 1.0f};
    item->dataIndex = dataIndex;
    const ScrollItemData& record = data_.scrollItemList[static_cast<size_t>(dataIndex)];
    // Named after its record, so scripts reach it (`tap */Row_19/BuyButton`).
    ItemDisplayText::Small name("Row_", record.index);
    if (row->name() != name.View()) row->SetName(std::string(name.View()));
    item->SetItem(record);
    items.emplace_back(item);
    (void)list;
    return item;
}

bool ScrollItemSetter::ReleaseCellView(RecyclingListView&, RecyclingCellView& view) {
    auto* item = dynamic_cast<Item*>(&view);
    if (!item) return false;
    // Forgotten before the pool takes it, so the lookups cannot return a row that was already
    // handed back.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Get() == item) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Without the pool the list view keeps the row itself. Straight to the
    // row pool: the manager's search through every pool copies their list.
    ObjectPool* pool = PoolManager::GetPool(kRowPool);
    if (!pool) return false;
    pool->Despawn(item->gameObject());
    return true;
}

// An empty handle counts as -1 and sorts first: 5, empty, 3 becomes empty, 3, 5. The Visible
// lookups scan the list from the start and do not depend on this order.
void ScrollItemSetter::SyncItems() {
    // The rows in view, in record order.
    std::sort(items.begin(), items.end(), [](const Handle<Item>& a, const Handle<Item>& b) {
        const Item* x = a.Get();
        const Item* y = b.Get();
        return (x ? x->dataIndex : -1) < (y ? y->dataIndex : -1);
    });
}
