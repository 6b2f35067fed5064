#include "shell/main_panel.h"

void MainPanel::OnEnable() {}
void MainPanel::Update() {}
void MainPanel::OnClickStart() {}
void MainPanel::ResetStatics() {
    onStart = nullptr;
}
