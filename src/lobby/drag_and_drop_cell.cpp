/*
 * Carries a drag through the board's cells: paints their backgrounds, takes drops, and moves,
 * swaps or merges pieces. The drag itself lives in the shared fields of DragAndDropItem, which
 * OnDrop reads, so a drop has to arrive before the drag's end clears them. Each enabled cell also
 * hears the drag's start and end and adjusts its own piece and background. A drop changes the
 * cells' children at once, while the level refresh, the popup check and the OnItemPlace message
 * wait in NotifyOnDragEnd until draggedItem is cleared.
 */
#include "lobby/drag_and_drop_cell.h"

#include <string>

#include "lobby/board_calls.h"
#include "lobby/board_rules.h"
#include "lobby/drag_and_drop_item.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "shell/sprite_manager.h"

namespace {
// The registry's band background, or none for a band outside its list.
const std::string* BandSprite(int rank) {
    if (!SpriteManager::HasInstance()) return nullptr;
    const auto& sprites = SpriteManager::Instance()->cellFullCommanderSprs;
    const int band = GameUtils::GetBgColorStep(rank);
    // Returning null here makes SetBackgroundState keep the picture the cell already shows.
    if (band < 0 || static_cast<size_t>(band) >= sprites.size()) return nullptr;
    return &sprites[static_cast<size_t>(band)];
}
}  // namespace

// The result is empty both for an object without a DragAndDropCell and for a cell without a live
// piece, so a caller cannot tell the two apart.
std::optional<int> PieceRankInCell(const GameObject& cell) {
    const auto* boardCell = cell.GetComponent<DragAndDropCell>();
    const DragAndDropItem* item = boardCell ? boardCell->GetItem() : nullptr;
    if (!item) return std::nullopt;
    return item->rank;
}

Image* DragAndDropCell::background() const {
    return GetComponent<Image>();
}

void DragAndDropCell::OnEnable() {
    // Both connections last from enable to disable, so a disabled cell does not react to drags;
    // CancelDrag therefore walks the cells itself.
    dragStartConnection_ = DragAndDropItem::OnItemDragStartEvent().Connect(
        *this, [this](DragAndDropItem* item) { OnAnyItemDragStart(item); });
    dragEndConnection_ = DragAndDropItem::OnItemDragEndEvent().Connect(
        *this, [this](DragAndDropItem* item) { OnAnyItemDragEnd(item); });
}

void DragAndDropCell::OnDisable() {
    dragStartConnection_.Disconnect();
    dragEndConnection_.Disconnect();
}

void DragAndDropCell::Start() {
    SetBackgroundState(GetItem() != nullptr);
}

void DragAndDropCell::SetBackgroundState(bool condition) {
    Image* bg = background();
    if (!bg) return;
    if (!condition) {
        if (SpriteManager::HasInstance()) bg->sprite = SpriteManager::Instance()->cellEmptySpr;
        return;
    }
    // With no piece in the cell, true leaves the old picture in place, so a cell that loses its
    // piece has to be painted with false.
    DragAndDropItem* item = GetItem();
    if (!item) return;
    if (const std::string* sprite = BandSprite(item->rank)) bg->sprite = *sprite;
}

void DragAndDropCell::SetBackgroundStateWhenUnite(bool condition) {
    SetBackgroundState(condition);
}

DragAndDropItem* DragAndDropCell::GetItem() const {
    // Destroyed pieces have already left the cell.
    for (const auto& child : gameObject().children()) {
        if (auto* item = child->GetComponent<DragAndDropItem>(); item && !child->destroyed())
            return item;
    }
    return nullptr;
}

void DragAndDropCell::PlaceItem(GameObject* itemObj) {
    if (!itemObj) return;
    // The cell is emptied before the object is attached: RemoveItem destroys the pieces under the
    // cell, so the new one must not be its child yet.
    RemoveItem();
    itemObj->SetParent(&gameObject());
    itemObj->transform().localPosition = {};
    if (auto* item = itemObj->GetComponent<DragAndDropItem>()) item->MakeRaycast(true);
    SetBackgroundState(true);
}

void DragAndDropCell::RemoveItem() {
    Scene& scene = gameObject().scene();
    // Pieces are gathered before the first Destroy, so the walk does not depend on what Destroy
    // does to the child list.
    std::vector<GameObject*> pieces;
    for (const auto& child : gameObject().children()) {
        if (child->GetComponent<DragAndDropItem>()) pieces.push_back(child.get());
    }
    for (GameObject* piece : pieces) scene.Destroy(piece);
    SetBackgroundState(false);
}

void DragAndDropCell::OnDrop(PointerEventData& /*eventData*/) {
    GameObject* iconObj = DragAndDropItem::icon.Live();
    // An inactive icon marks a refused drag, and the drop ends with the board unchanged.
    if (!iconObj || !iconObj->activeInHierarchy()) return;
    DragAndDropItem* item = DragAndDropItem::draggedItem.Live();
    DragAndDropCell* source = DragAndDropItem::sourceCell.Live();
    // A drop on the piece's own cell changes nothing here; the drag's end shows the piece again
    // and repaints the cell.
    if (item && source && source != this) {
        if (source->cellType == CellType::UnlimitedSource) {
            // The source keeps its piece; a copy of the same name is dropped.
            MapManager* map = MapManager::HasInstance() ? MapManager::Instance() : nullptr;
            if (map && map->itemPrefab) {
                // The copy starts without a parent. If the switch below does not place it, the
                // check at the end of this method destroys it.
                GameObject& copy = gameObject().scene().Instantiate(map->itemPrefab, nullptr);
                copy.SetName(item->gameObject().name());
                if (auto* copyItem = copy.GetComponent<DragAndDropItem>()) {
                    copyItem->Init(item->rank);
                    item = copyItem;
                }
            }
        }
        // Handles are used because the routines run after this call, when a piece may be gone.
        // They are made after the copy, so for an UnlimitedSource the notice names the copy and
        // not the original.
        const Handle<DragAndDropCell> src(source);
        const Handle<DragAndDropCell> dst(this);
        const Handle<DragAndDropItem> dragged(item);
        auto placeOnly = [&] {
            PlaceItem(&item->gameObject());
            StartRoutine(NotifyOnDragEnd({src, dst, dragged}));
        };
        switch (cellType) {
            case CellType::DropOnly:
                placeOnly();
                break;
            case CellType::Swap:
                // A swap or merge needs a Swap cell on both sides; a piece from another kind of
                // cell replaces, and so destroys, what this cell holds.
                if (source->cellType != CellType::Swap) {
                    placeOnly();
                } else {
                    DragAndDropItem* held = GetItem();
                    // A merge destroys the held piece, so its handle is made before the call.
                    // Afterwards the raw pointer is tested for null but not followed.
                    const Handle<DragAndDropItem> heldHandle(held);
                    SwapOrUniteItems(held, source, this);
                    StartRoutine(NotifyOnDragEnd({src, dst, dragged}));
                    // The held piece gets its own notice with the cells reversed, since a swap
                    // sends it back to the source. After a merge the notice is sent too, with a
                    // handle to the destroyed piece.
                    if (held) StartRoutine(NotifyOnDragEnd({dst, src, heldHandle}));
                }
                break;
            case CellType::DragOnly:
            case CellType::UnlimitedSource:
                break;
        }
    }
    // An item outside every cell, such as a copy dropped on a DragOnly cell, would stay in the
    // scene without belonging to the board. A piece still in its source cell has a cell above it
    // and is kept.
    if (item && !item->gameObject().destroyed() &&
        !(item->gameObject().parent() &&
          item->gameObject().parent()->GetComponentInParent<DragAndDropCell>()))
        gameObject().scene().Destroy(&item->gameObject());
}

void DragAndDropCell::SwapOrUniteItems(DragAndDropItem* /*item*/, DragAndDropCell* firstCell,
                                       DragAndDropCell* secondCell) {
    if (!firstCell || !secondCell) return;
    DragAndDropItem* a = firstCell->GetItem();
    DragAndDropItem* b = secondCell->GetItem();
    // An empty cell counts as rank 0. The test of the first piece below keeps a pair of empty
    // cells, 0 and 0, from being merged.
    const BoardDropAction action = DecideSwapOrUnite(a ? a->rank : 0, b ? b->rank : 0);
    if (a && action == BoardDropAction::Merge)
        UniteItems(firstCell, secondCell);
    else
        SwapItems(firstCell, secondCell);
}

void DragAndDropCell::UniteItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell) {
    Debug::Log(" UniteItems");
    if (!firstCell || !secondCell) return;
    DragAndDropItem* a = firstCell->GetItem();
    DragAndDropItem* b = secondCell->GetItem();
    // A merge with a missing piece is a move.
    if (!a || !b) {
        SwapItems(firstCell, secondCell);
        return;
    }
    if (CountsForMergeQuest(GameDataManager::isMobilizationOrder,
                            GameDataManager::generalMobilizationOn))
        GameDataManager::questCompletion[QuestType::MergeRankQuest] += 1;
    // The step is drawn once and kept, because the same value sets the new rank and decides on the
    // promotion effects further down.
    const int step = DrawMergeStep(GameDataManager::specialPromotionPurchased,
                                   GameDataManager::specialPromotionOn);

    const Vector3 world = a->transform().position();
    a->gameObject().SetParent(&secondCell->gameObject());
    a->transform().SetPosition(world);
    a->transform().localPosition = {};
    // The first cell's piece survives and takes the merged rank. The rank it builds on is read
    // from the other piece, which is destroyed later in this method.
    const int newRank = MergedRank(b->rank, step);
    a->Init(newRank);
    // Flags are indexed from 0, so rank 1 uses flag 0. A rank of 0 would give -1, which as size_t
    // is far past the list's end and fails the bound test.
    const size_t flag = static_cast<size_t>(newRank - 1);
    if (flag < GameDataManager::rankAchievementFlag.size() &&
        ShouldReportRankAchievement(BoardCalls::ReachabilityStatus(), newRank, true,
                                    GameDataManager::rankAchievementFlag[flag]))
        BoardCalls::ReportRankAchievement(newRank);
    a->TweenItem(GameUtils::GetBgColorStep(newRank));
    BoardCalls::PlayForMerge();
    if (step == 2) {
        BoardCalls::PlaySoundWin();
        BoardCalls::ShowSpecialPromotionText(a->transform().position());
    }
    a->MakeRaycast(true);
    gameObject().scene().Destroy(&b->gameObject());
    // Painted after the old piece is destroyed, so that GetItem finds the survivor and the
    // background takes the band of the new rank.
    secondCell->SetBackgroundStateWhenUnite(true);
}

void DragAndDropCell::SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell) {
    if (!firstCell || !secondCell) return;
    DragAndDropItem* a = firstCell->GetItem();
    DragAndDropItem* b = secondCell->GetItem();
    // Both move before either background is painted, so each cell is
    // painted by the piece it now holds.
    if (a) {
        a->gameObject().SetParent(&secondCell->gameObject());
        a->transform().localPosition = {};
    }
    if (b) {
        b->gameObject().SetParent(&firstCell->gameObject());
        b->transform().localPosition = {};
    }
    // A cell left empty by a move is not repainted here: a Swap source turns empty at the drag's
    // start and is painted so again at its end.
    if (a) secondCell->SetBackgroundState(true);
    if (b) firstCell->SetBackgroundState(true);
}

// The descriptor is passed by value, so the suspended routine keeps its own copy after OnDrop has
// returned. The loop checks once a frame until OnEndDrag or CancelDrag clears draggedItem.
Routine DragAndDropCell::NotifyOnDragEnd(DropDescriptor desc) {
    while (DragAndDropItem::draggedItem.Live()) co_await EndOfFrame();
    GameDataManager::RefreshItemLevels();
    BoardCalls::CheckAndShowRankUnlockPopup();
    gameObject().SendMessageUpwards("OnItemPlace", desc);
}

void DragAndDropCell::OnAnyItemDragStart(DragAndDropItem* item) {
    DragAndDropItem* mine = GetItem();
    if (!mine) return;
    // Pieces stop taking touches for the length of the drag, so the pointer meets the cells
    // beneath them.
    mine->MakeRaycast(false);
    if (mine != item) return;
    switch (cellType) {
        case CellType::Swap:
        case CellType::DragOnly:
            item->MakeVisible(false);
            SetBackgroundState(false);
            break;
        case CellType::DropOnly:
            // Hiding the icon is what refuses the drag, since OnDrop gives up on an inactive one.
            if (GameObject* iconObj = DragAndDropItem::icon.Live()) iconObj->SetActive(false);
            break;
        case CellType::UnlimitedSource:
            break;
    }
}

void DragAndDropCell::OnAnyItemDragEnd(DragAndDropItem* item) {
    DragAndDropItem* mine = GetItem();
    // After a plain move the source cell comes through here, as its piece is already in another
    // cell.
    if (!mine) {
        SetBackgroundState(false);
        return;
    }
    // The dragged piece is looked for where it now lies, so after a swap or merge the destination
    // is repainted and not the source.
    if (mine == item) SetBackgroundState(true);
    mine->MakeRaycast(true);
}
