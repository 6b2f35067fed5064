/*
 * Helpers for starting a battle from the lobby: one records the stage and mode, and the others ask
 * a manager singleton to act, doing nothing when it is absent.
 */
#include "lobby/stage_start.h"

#include "model/game_data_manager.h"
#include "services/admob_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/ui_control_manager.h"

void SetNormalStageStart(int32_t level) {
    GameDataManager::currentStage = level;
    // Clears what an earlier run left behind; GetEmptyProbability, for one, reads
    // specialOperationType.
    GameDataManager::isEndless = false;
    GameDataManager::isJewelDungeon = false;
    GameDataManager::specialOperationType = SpecialOperationType::None;
}

void ChangePanelToBattle() {
    if (UIControlManager* ui = UIControlManager::Instance()) ui->ChangePanel(PanelType::BATTLE);
}

void RequestInterstitialAfterStart() {
    // Tests stage, not the currentStage just started: 30 asks for nothing, 31 does.
    if (GameDataManager::stage <= 30) return;
    if (AdmobManager* ads = AdmobManager::Instance()) ads->ShowInterstitialAds();
}

void PlayForBattleStartSound() {
    if (SoundEffectManager* s = SoundEffectManager::Instance()) s->PlayForBattleStart();
}

void PlayForBossStartSound() {
    if (SoundEffectManager* s = SoundEffectManager::Instance()) s->PlayForBossStart();
}
