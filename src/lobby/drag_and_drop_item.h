#pragma once
// One insignia piece of the merge board, child of its cell. While a finger
// drags it, a floating icon follows the pointer; the shared fields say which
// piece is dragged and from where.

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/signal.h"
#include "platform/ui/event_handlers.h"

class DragAndDropCell;
class Image;

class DragAndDropItem : public Behaviour,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  public:
    using DragEvent = Signal<DragAndDropItem*>;

    Handle<Image> image;  // looked up on the object on first use when unset
    int32_t rank = 1;

    // Shared by every piece for as long as the process runs.
    static inline Handle<DragAndDropItem> draggedItem{};
    static inline Handle<GameObject> icon{};
    static inline Handle<DragAndDropCell> sourceCell{};
    static DragEvent& OnItemDragStartEvent();
    static DragEvent& OnItemDragEndEvent();

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override;

    void Init(int32_t rank);
    void SetImage();
    // The merge animation in the colour of the band.
    void TweenItem(int bgColorStep);
    void MakeRaycast(bool condition);
    void MakeVisible(bool condition);

    // Ends a running drag at once (icon gone, shared fields cleared, every
    // piece takes touches again), for a board rebuilt or hidden under the
    // finger.
    static void CancelDrag();
    static void ResetForTests();

  private:
    Image* GetImage();
};

inline const ProcessState::Registrar kDragAndDropItemReset("DragAndDropItem", [] {
    DragAndDropItem::ResetForTests();
});
