/*
 * Freezes game time once the question has opened and lets the answer decide the speed at which it
 * runs again. Yes ends the battle and closes the popup, while No just closes it. The time scale is
 * restored in OnDisable for both answers, with isClickYes carrying the choice from the click to
 * there.
 */
#include "battle/quit_battle_confirm_popup.h"

#include <nlohmann/json.hpp>

#include "battle/game_manager.h"
#include "battle/result_popup_exit.h"
#include "model/balance_tables.h"
#include "platform/core/engine.h"
#include "shell/app_event_manager.h"
#include "shell/effect_manager.h"
#include "shell/game_flow_manager.h"
#include "shell/sound_effect_manager.h"

void QuitBattleConfirmPopup::DoAfterTweenOpen() {
    // The battle stands still while the question shows.
    Time::SetTimeScale(0.0f);
}

void QuitBattleConfirmPopup::OnClickYes() {
    // Set before the close, because OnDisable reads it.
    isClickYes = true;
    AppEventManager::SendAppEventStageEnd("abort");
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
    if (GameManager* gm = GameManager::Instance()) gm->GameOver(true);
    if (SoundEffectManager* sounds = SoundEffectManager::Instance()) sounds->PlayAbortMission();
    if (EffectManager* effects = EffectManager::Instance()) effects->RemoveCircleEffect();
    ShowInterstitialAfterBattle();
    OnClickClose();
}

void QuitBattleConfirmPopup::OnClickNo() {
    OnClickClose();
}

void QuitBattleConfirmPopup::OnDisable() {
    // After Yes the battle's own ball speed no longer applies, so time goes back to 1.
    Time::SetTimeScale(isClickYes ? 1.0f : static_cast<float>(SpecDataManager::GetBallSpeed()));
}

void QuitBattleConfirmPopup::DumpFields(nlohmann::json& fields) const {
    fields["isClickYes"] = isClickYes;
}
