/*
 * Fills the present list: Awake sets the list type, which Start then uses to create the row data
 * and spawn the items.
 */
#include "lobby/present_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void PresentScrollPanel::Awake() {
    scrollPanelType = ScrollPanelType::PresentScrollPanel;
}

void PresentScrollPanel::Start() {
    StartBase();
    Debug::Log("PresentScrollPanel / Start");
    SpawnItems(CreateScrollData());
}

ScrollData PresentScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
