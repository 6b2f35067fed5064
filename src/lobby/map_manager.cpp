/*
 * Turns the stored ranks into cells and pieces, adds pieces and merges pairs. GameDataManager's
 * arrays are the shared state: a rebuild reads itemLevels and writes the cell and item handles,
 * while new pieces and merges change the scene first and then have RefreshItemLevels run. After a
 * merge that refresh waits one frame.
 */
#include "lobby/map_manager.h"

#include <string>
#include <vector>

#include "lobby/drag_and_drop_cell.h"
#include "lobby/drag_and_drop_item.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace {
// Null when the slot's cell was never built or has been destroyed, so callers must check it.
DragAndDropCell* CellAt(size_t i) {
    GameObject* cell = GameDataManager::cells[i].Live();
    return cell ? cell->GetComponent<DragAndDropCell>() : nullptr;
}

GameObject& MakeUnder(const std::function<GameObject&(Scene&, GameObject*)>& prefab, Scene& scene,
                      GameObject& parent) {
    // Position and scale are reset after parenting, so the template's own transform does not
    // offset or resize the new object.
    GameObject& go = scene.Instantiate(prefab, &parent);
    go.transform().localPosition = {};
    go.transform().localScale = {1.0f, 1.0f, 1.0f};
    return go;
}
}  // namespace

bool MapManager::IsBuilt() {
    for (size_t i = 0; i < GameDataManager::cells.size(); ++i) {
        if (GameDataManager::cells[i].Live()) return true;
    }
    return false;
}

void MapManager::RefreshItemSet() {
    GameObject* sheetObj = sheet.Live();
    if (!sheetObj || !cellPrefab || !itemPrefab) return;
    // The pieces under the finger are about to go: the drag ends here.
    if (DragAndDropItem::draggedItem.Get() || DragAndDropItem::icon.Get())
        DragAndDropItem::CancelDrag();
    Scene& scene = gameObject().scene();
    auto& cells = GameDataManager::cells;
    auto& items = GameDataManager::items;
    for (auto& cell : cells) {
        if (GameObject* go = cell.Live()) scene.Destroy(go);
    }
    // Every cell must exist before the piece loop below, which parents each piece to cells[i].
    for (size_t i = 0; i < cells.size(); ++i) {
        GameObject& cell = MakeUnder(cellPrefab, scene, *sheetObj);
        cell.SetName("Cell" + std::to_string(i));
        cells[i] = cell.handle();
    }
    for (auto& item : items) {
        if (GameObject* go = item.Live()) scene.Destroy(go);
        // Cleared even for slots that get no new piece, so a rank of 0 leaves no handle to the old
        // one.
        item.Reset();
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const int rank = GameDataManager::itemLevels[i];
        if (rank <= 0) continue;
        GameObject& piece = MakeUnder(itemPrefab, scene, *cells[i].Get());
        if (auto* item = piece.GetComponent<DragAndDropItem>()) item->Init(rank);
        // A new cell starts with the empty sprite, so only occupied slots need their background
        // switched.
        if (DragAndDropCell* cell = CellAt(i)) cell->SetBackgroundState(true);
        items[i] = piece.handle();
    }
}

void MapManager::CreateItem(int enlistLevel) {
    // The stored ranks lag behind a drop until its frame ends, so a cell is
    // taken only when the board agrees it is empty.
    std::vector<int> empty;
    for (size_t i = 0; i < GameDataManager::itemLevels.size(); ++i) {
        if (GameDataManager::itemLevels[i] >= 1) continue;
        const DragAndDropCell* cell = CellAt(i);
        if (cell && cell->GetItem()) continue;
        empty.push_back(static_cast<int>(i));
    }
    if (!empty.empty()) {
        // The upper bound is excluded, so with empty slots {4, 9, 30} the draw is 0 to 2 and each
        // of them can be picked.
        const int pick =
            empty[static_cast<size_t>(Random::Range(0, static_cast<int>(empty.size())))];
        DragAndDropCell* cell = CellAt(static_cast<size_t>(pick));
        if (cell && itemPrefab && GameDataManager::itemLevels[static_cast<size_t>(pick)] < 1) {
            GameObject& piece = MakeUnder(itemPrefab, gameObject().scene(), cell->gameObject());
            if (auto* item = piece.GetComponent<DragAndDropItem>()) {
                item->Init(enlistLevel);
                item->TweenItem(GameUtils::GetBgColorStep(item->rank));
            }
            cell->SetBackgroundState(true);
        }
    }
    // Runs even when the board was full and no piece was made.
    GameDataManager::RefreshItemLevels();
}

bool MapManager::CheckAndUniteItem() {
    const int r = GameUtils::GetLowestPairRank();
    DragAndDropCell* found[2] = {nullptr, nullptr};
    int count = 0;
    if (r > 0) {
        // Stops at the second match, so the pair is the two lowest slots holding that rank. Ranks
        // are read from the live pieces, and a pair that is not really on the board ends in false.
        for (size_t i = 0; i < GameDataManager::cells.size() && count < 2; ++i) {
            DragAndDropCell* cell = CellAt(i);
            DragAndDropItem* item = cell ? cell->GetItem() : nullptr;
            if (item && item->rank == r) found[count++] = cell;
        }
    }
    if (count < 2) return false;
    DragAndDropItem* a = found[0]->GetItem();
    DragAndDropItem* b = found[1]->GetItem();
    // A pair already at maxRankStep is left alone, as there is no higher rank to merge into.
    if (!a || !b || a->rank != b->rank || a->rank >= GameDefine::maxRankStep) return false;
    found[0]->SetBackgroundState(false);
    found[1]->UniteItems(found[0], found[1]);
    // The ranks are read back a frame later, once the merge has settled on the board.
    StartRoutine(processRefreshNextFrame());
    return true;
}

void MapManager::RefreshItemLevelsNextFrame() {
    StartRoutine(processRefreshNextFrame());
}

Routine MapManager::processRefreshNextFrame() {
    co_await NextFrame();
    GameDataManager::RefreshItemLevels();
}
