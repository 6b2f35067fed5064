/*
 * Fills the medal list: Awake sets the list type, which Start then uses to create the row data and
 * spawn the items.
 */
#include "lobby/medal_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void MedalScrollPanel::Awake() {
    scrollPanelType = ScrollPanelType::MedalScrollPanel;
}

void MedalScrollPanel::Start() {
    StartBase();
    Debug::Log("MedalScrollPanel / Start");
    SpawnItems(CreateScrollData());
}

ScrollData MedalScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
