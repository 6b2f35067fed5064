#pragma once
// The lobby tab of the shop list.

#include "lobby/list_tab_button.h"

class ShopButton : public ListTabButton {
  public:
    ScrollPanelType ListType() const override { return ScrollPanelType::ShopScrollPanel; }
    void OnClick() override;
};
