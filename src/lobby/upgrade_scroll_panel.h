#pragma once
// The upgrade list (ScrollPanelType::UpgradeScrollPanel).

#include <array>

#include "lobby/scroll_panel.h"
#include "lobby/scroll_panel_rows.h"

class UpgradeScrollPanel : public ScrollPanel {
  public:
    // Row order (UpgradeLevelType values).
    std::array<int, 26> showIndex = ScrollPanelRows::kUpgradeShowIndex;
    void Awake() override;
    void Start() override;
    ScrollData CreateScrollData() override;
};
