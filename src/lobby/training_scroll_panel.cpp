/*
 * Fills the training list once at start, with rows chosen by the panel type.
 */
#include "lobby/training_scroll_panel.h"

#include "lobby/scroll_panel_rows.h"
#include "platform/core/debug.h"

void TrainingScrollPanel::Awake() {
    scrollPanelType = ScrollPanelType::TrainingScrollPanel;
}

void TrainingScrollPanel::Start() {
    StartBase();
    Debug::Log("TrainingScrollPanel / Start");
    SpawnItems(CreateScrollData());
}

ScrollData TrainingScrollPanel::CreateScrollData() {
    return ScrollPanelRows::CreateScrollData(scrollPanelType);
}
