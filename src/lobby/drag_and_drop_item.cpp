#include "lobby/drag_and_drop_item.h"

DragAndDropItem::DragEvent& DragAndDropItem::OnItemDragStartEvent() {
    static DragEvent e;
    return e;
}
DragAndDropItem::DragEvent& DragAndDropItem::OnItemDragEndEvent() {
    static DragEvent e;
    return e;
}
void DragAndDropItem::OnBeginDrag(PointerEventData&) {}
void DragAndDropItem::OnDrag(PointerEventData&) {}
void DragAndDropItem::OnEndDrag(PointerEventData&) {}
void DragAndDropItem::Init(int32_t r) {
    rank = r;
}
void DragAndDropItem::SetImage() {}
void DragAndDropItem::TweenItem(int) {}
void DragAndDropItem::MakeRaycast(bool) {}
void DragAndDropItem::MakeVisible(bool) {}
void DragAndDropItem::CancelDrag() {}
Image* DragAndDropItem::GetImage() {
    return nullptr;
}
