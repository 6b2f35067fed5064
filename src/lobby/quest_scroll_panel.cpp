/*
 * Tags the panel as the quest list on wake, because CreateScrollData later picks the rows by that
 * tag.
 */
#include "lobby/quest_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void QuestScrollPanel::Awake() {
    scrollPanelType = ScrollPanelType::QuestScrollPanel;
}

void QuestScrollPanel::Start() {
    StartBase();
    SpawnItems(CreateScrollData());
}

ScrollData QuestScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
