#pragma once
// The lobby tab of the upgrade list.

#include "lobby/list_tab_button.h"

class UpgradeButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::UpgradeScrollPanel; }
};
