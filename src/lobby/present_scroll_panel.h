/*
 * Declares the list panel that sets its type on waking and fills itself on starting.
 */
#pragma once
// The present list (ScrollPanelType::PresentScrollPanel).

#include "lobby/scroll_panel.h"

class PresentScrollPanel : public ScrollPanel {
  public:
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
