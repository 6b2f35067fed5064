#pragma once
// One cell of the lobby's merge board: its image is the background painted
// by the rank band of its piece; it takes drops of dragged pieces.

#include <optional>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"
#include "platform/ui/event_handlers.h"

class DragAndDropItem;
class Image;

enum class CellType { Swap = 0, DropOnly = 1, DragOnly = 2, UnlimitedSource = 3 };

class DragAndDropCell;

struct DropDescriptor {
    Handle<DragAndDropCell> sourceCell;
    Handle<DragAndDropCell> destinationCell;
    Handle<DragAndDropItem> item;
};

// The rank of the piece in a board cell, none when it holds none (the
// model's view of the board).
std::optional<int> PieceRankInCell(const GameObject& cell);

class DragAndDropCell : public Behaviour, public IDropHandler {
  public:
    CellType cellType = CellType::Swap;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDrop(PointerEventData& eventData) override;

    // true: the band background of the cell's piece; false: the empty one.
    void SetBackgroundState(bool condition);
    void SetBackgroundStateWhenUnite(bool condition);
    // The first piece found in the cell, none when empty.
    DragAndDropItem* GetItem() const;
    // Empties the cell and puts the object in it.
    void PlaceItem(GameObject* itemObj);
    // Destroys every piece in the cell.
    void RemoveItem();
    void SwapOrUniteItems(DragAndDropItem* item, DragAndDropCell* firstCell,
                          DragAndDropCell* secondCell);
    // Merges the piece of the first cell into the second (called on the second).
    void UniteItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell);
    void SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell);
    // After the drag: waits for the drag's frame to end, then refreshes.
    Routine NotifyOnDragEnd(DropDescriptor desc);

  private:
    void OnAnyItemDragStart(DragAndDropItem* item);
    void OnAnyItemDragEnd(DragAndDropItem* item);
    Image* background() const;

    Connection dragStartConnection_;
    Connection dragEndConnection_;
};
