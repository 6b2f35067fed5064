#pragma once
// The base of the seven lobby lists. A list panel lives in the lobby
// panel's pool; each time it is spawned it rebuilds its rows from the
// player state, and it gives them back when despawned.

#include "model/item_display_data.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

class ScrollItemSetter;

class ScrollPanel : public Behaviour {
  public:
    ScrollPanelType scrollPanelType = ScrollPanelType::TrainingScrollPanel;
    Handle<ScrollItemSetter> scrollItemSetter;

    // The wake step sets scrollPanelType.
    void Awake() override = 0;
    // Makes the row setter when missing, then the panel spawns its rows.
    void Start() override;
    virtual ScrollData CreateScrollData() = 0;

    void OnEnable() override;
    void OnDisable() override;

    void SpawnItems(const ScrollData& data);
    void DespawnItems();
    // Blinks the buy buttons of the rows bound to these list indices, now
    // when the rows are built, else once they are.
    void BlinkRows(int firstIndex, int secondIndex);

  protected:
    // The base start: fills the parent, makes the row setter when missing.
    void StartBase();
    bool started_ = false;

  private:
    void ApplyBlink();
    int pendingBlink_[2] = {-1, -1};
};
