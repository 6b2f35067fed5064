#pragma once
// The lobby tab of the training list.

#include "lobby/list_tab_button.h"

class TrainingButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::TrainingScrollPanel; }
    void OnClick() override;
};
