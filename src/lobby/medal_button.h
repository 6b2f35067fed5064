#pragma once
// The lobby tab of the medal list.

#include "lobby/list_tab_button.h"

class MedalButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::MedalScrollPanel; }
};
