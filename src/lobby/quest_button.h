#pragma once
// The lobby tab of the quest list.

#include "lobby/list_tab_button.h"

class QuestButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::QuestScrollPanel; }
    void OnClick() override;
};
