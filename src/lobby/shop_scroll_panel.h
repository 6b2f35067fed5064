#pragma once
// The shop list (ScrollPanelType::ShopScrollPanel).

#include <array>

#include "lobby/scroll_panel.h"
#include "lobby/scroll_panel_rows.h"

class ShopScrollPanel : public ScrollPanel {
  public:
    // Row order (ShopType values).
    std::array<int, 16> showIndex = ScrollPanelRows::kShopShowIndex;
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
