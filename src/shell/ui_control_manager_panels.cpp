#include "platform/core/object.h"
#include "shell/ui_control_manager_next.h"

namespace shellnext {

void UIControlManager::Init() {}
void UIControlManager::Update() {}
void UIControlManager::TurnOnMainPanelImmediately() {}
void UIControlManager::TurnOffMainPanel() {}
void UIControlManager::TurnOffMainPanel_Step2() {}
void UIControlManager::TurnOffMainPanel_Step3() {}
bool UIControlManager::ChangePanel(PanelType panelType) {
    currentPanelType = panelType;
    return true;
}
void UIControlManager::ChangePanel_Step2() {}
void UIControlManager::ChangePanel_Step3() {}
Routine UIControlManager::ChangePanel_Step4() {
    co_return;
}
void UIControlManager::ChangePanel_Step5() {}
void UIControlManager::ChangePanel_Step6() {}
void UIControlManager::SlidePiece(int, float, std::function<void()>) {}
void UIControlManager::SetAreaImagesEnabled(bool) {}
void UIControlManager::TurnOnGameBoardPanelImmediately() {}
void UIControlManager::TurnOnGameUIPanelImmediately() {}
void UIControlManager::SetGameBoardUI() {}
void UIControlManager::SetBattleBoardUI() {}
void UIControlManager::TurnOffBattleAndGameUI() {}
void UIControlManager::TurnOnCurrentAndTurnOffOtherPanels() {}
void UIControlManager::InitForBattle() {}
void UIControlManager::TurnOnAllAreaImages() {}
void UIControlManager::TurnOffAllAreaImages() {}
float UIControlManager::ShutterDest() const {
    return 0.0f;
}
bool UIControlManager::CheckBattleQuitCondition() const {
    return false;
}
BackKeyState UIControlManager::GatherBackKeyState(bool pressed) const {
    BackKeyState s;
    s.pressed = pressed;
    return s;
}
void UIControlManager::ApplyBackKey(BackKeyAction) {}
void UIControlManager::ResetStatics() {
    isMainPanelEffecting = false;
    isCapturing = false;
    onInitForBattle = nullptr;
    onFirstStartGame = nullptr;
    ResetForTests();
}

}  // namespace shellnext
