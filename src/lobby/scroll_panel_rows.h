#pragma once
// Which rows each lobby list shows, from the player state alone (no scene):
// the record list a list panel builds when it opens.

#include <array>

#include "model/item_display_data.h"

namespace ScrollPanelRows {

// Upgrade rows in display order (UpgradeLevelType values).
inline constexpr std::array<int, 26> kUpgradeShowIndex = {
    0, 1, 18, 4, 5, 15, 16, 17, 24, 22, 19, 20, 21, 23, 2, 3, 6, 7, 8, 11, 9, 10, 12, 13, 14, 25};
// Shop rows in display order (ShopType values).
inline constexpr std::array<int, 16> kShopShowIndex = {11, 1, 10, 7, 8,  9,  2,  3,
                                                       4,  5, 6,  0, 12, 13, 14, 15};

// Fills `out` with the rows of that list (it keeps its storage).
void CreateScrollData(ScrollPanelType type, ScrollData& out);
ScrollData CreateScrollData(ScrollPanelType type);

}  // namespace ScrollPanelRows
