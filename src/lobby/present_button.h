#pragma once
// The lobby tab of the present list.

#include "lobby/list_tab_button.h"

class PresentButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::PresentScrollPanel; }
};
