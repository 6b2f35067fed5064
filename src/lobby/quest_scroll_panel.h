#pragma once
// The quest list (ScrollPanelType::QuestScrollPanel); its start logs nothing.

#include "lobby/scroll_panel.h"

class QuestScrollPanel : public ScrollPanel {
  public:
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
