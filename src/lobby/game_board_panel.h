#pragma once
// The lobby's board panel: it builds the board when it first wakes, counts a
// lobby entry each time it shows, and holds at most one open list (taken
// from its pool by the list type's name) above the board.

#include "model/enums.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

class ObjectPool;
class ScrollPanel;

class GameBoardPanel : public Behaviour {
  public:
    Handle<ObjectPool> pool;             // the seven list panels
    Handle<GameObject> scrollPanelRoot;  // their parent
    Handle<ScrollPanel> currentScrollPanel;
    Handle<GameObject> trainingButton, upgradeButton, itemButton, medalButton, presentButton,
        questButton, infoButton;

    // The scene's lobby panel (active or not), or null.
    static GameBoardPanel* Find();

    // Opens that list, or closes it when it is the one open.
    void SpawnScrollPanel(ScrollPanelType type);
    // Opens that list and never closes it: for the openings that follow a
    // shortage, which must not shut a list the player has open.
    void OpenScrollPanel(ScrollPanelType type);
    // Reopens a list while one is open; the medal list then blinks the buy
    // buttons of row 0 and of row blinkIndex.
    void ReSpawnScrollPanel(ScrollPanelType type, int blinkIndex);
    void DespawnCurrentScrollPanel();
    // Tab colours: white, the open list's own tab grey.
    void RefreshButtons();

    // The open list's type, when one is open.
    bool HasOpenList() const;
    ScrollPanelType OpenListType() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Open(ScrollPanelType type);
    GameObject* TabOf(ScrollPanelType type) const;
};
