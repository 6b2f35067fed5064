#include "lobby/item.h"

void Item::SetItem(const ScrollItemData& data) {
    itemData = data;
    RefreshItem();
}

void Item::RefreshItem() {}
void Item::Update() {}
void Item::OnDisable() {}
void Item::UpdateTimedRow() {}
void Item::SetLabel(int, const RowText&) {}
