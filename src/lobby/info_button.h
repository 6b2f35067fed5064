#pragma once
// The lobby tab of the info list.

#include "lobby/list_tab_button.h"

class InfoButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::InfoScrollPanel; }
};
