#include "lobby/drag_and_drop_cell.h"

void DragAndDropCell::OnEnable() {}
void DragAndDropCell::OnDisable() {}
void DragAndDropCell::Start() {}
void DragAndDropCell::OnDrop(PointerEventData&) {}
void DragAndDropCell::SetBackgroundState(bool) {}
void DragAndDropCell::SetBackgroundStateWhenUnite(bool) {}
DragAndDropItem* DragAndDropCell::GetItem() const {
    return nullptr;
}
void DragAndDropCell::PlaceItem(GameObject*) {}
void DragAndDropCell::RemoveItem() {}
void DragAndDropCell::SwapOrUniteItems(DragAndDropItem*, DragAndDropCell*, DragAndDropCell*) {}
void DragAndDropCell::UniteItems(DragAndDropCell*, DragAndDropCell*) {}
void DragAndDropCell::SwapItems(DragAndDropCell*, DragAndDropCell*) {}
Routine DragAndDropCell::NotifyOnDragEnd(DropDescriptor) {
    co_return;
}
void DragAndDropCell::OnAnyItemDragStart(DragAndDropItem*) {}
void DragAndDropCell::OnAnyItemDragEnd(DragAndDropItem*) {}
Image* DragAndDropCell::background() const {
    return nullptr;
}
