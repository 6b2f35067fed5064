/*
 * A scroll panel that sets its type in Awake and spawns its rows in Start.
 */
#pragma once
// The training list (ScrollPanelType::TrainingScrollPanel).

#include "lobby/scroll_panel.h"

class TrainingScrollPanel : public ScrollPanel {
  public:
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
