/*
 * Declares the list panel that sets its type on waking and fills itself on starting.
 */
#pragma once
// The medal list (ScrollPanelType::MedalScrollPanel).

#include "lobby/scroll_panel.h"

class MedalScrollPanel : public ScrollPanel {
  public:
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
