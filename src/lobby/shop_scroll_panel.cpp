/*
 * Awake sets the list type, which CreateScrollData hands to the shared row builder when Start
 * spawns the rows, so Awake must run first.
 */
#include "lobby/shop_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void ShopScrollPanel::Awake() {
    scrollPanelType = ScrollPanelType::ShopScrollPanel;
}

void ShopScrollPanel::Start() {
    StartBase();
    Debug::Log("ShopScrollPanel / Start");
    SpawnItems(CreateScrollData());
}

ScrollData ShopScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
