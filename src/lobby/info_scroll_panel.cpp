/*
 * Sets its own type at wake, then at start runs the shared setup and spawns rows built for that
 * type.
 */
#include "lobby/info_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void InfoScrollPanel::Awake() {
    scrollPanelType = ScrollPanelType::InfoScrollPanel;
}

void InfoScrollPanel::Start() {
    StartBase();
    Debug::Log("InfoScrollPanel / Start");
    SpawnItems(CreateScrollData());
}

ScrollData InfoScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
