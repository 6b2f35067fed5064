/*
 * A list panel that supplies its type and row data to the ScrollPanel base.
 */
#pragma once
// The info list (ScrollPanelType::InfoScrollPanel).

#include "lobby/scroll_panel.h"

class InfoScrollPanel : public ScrollPanel {
  public:
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
