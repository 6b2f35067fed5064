/*
 * Fills the upgrade list once at start, with rows chosen by the panel type.
 */
#include "lobby/upgrade_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void UpgradeScrollPanel::Awake() {
    // CreateScrollData passes this on, so it must be set before Start runs.
    scrollPanelType = ScrollPanelType::UpgradeScrollPanel;
}

void UpgradeScrollPanel::Start() {
    StartBase();
    Debug::Log("UpgradeScrollPanel / Start");
    SpawnItems(CreateScrollData());
}

ScrollData UpgradeScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
