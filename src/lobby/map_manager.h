#pragma once
// The board builder: the 49 cells under the sheet and their pieces, built
// from the stored ranks; new pieces and the automatic merge.

#include <functional>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"

class Scene;

class MapManager : public MonoSingleton<MapManager> {
  public:
    // Scene settings.
    std::function<GameObject&(Scene&, GameObject* parent)> cellPrefab;
    std::function<GameObject&(Scene&, GameObject* parent)> itemPrefab;
    Handle<GameObject> sheet;

    // Full rebuild of cells and pieces from itemLevels.
    void RefreshItemSet();
    // A new piece of that rank in a random empty cell, then RefreshItemLevels.
    void CreateItem(int enlistLevel);
    // Merges the lowest pair; true when it merged.
    bool CheckAndUniteItem();

    // RefreshItemLevels one frame later, on this manager: it runs even when
    // the object that asked is gone by then.
    void RefreshItemLevelsNextFrame();

    // Whether the board's cells exist.
    static bool IsBuilt();

  private:
    Routine processRefreshNextFrame();
};
