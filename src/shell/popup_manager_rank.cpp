// The popup stack's checks around a new rank: the rank-unlock notice after
// a drag and the rating request after it.

#include "lobby/enlist_rules.h"
#include "lobby/rank_unlock_popup.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "platform/storage/preference_store.h"
#include "services/admob_manager.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/ui_control_manager.h"

void PopupManager::CheckAndShowRankUnlockPopup() {
    const int highest = GameUtils::GetHighestRank();
    if (!ShouldAnnounceRank(highest, GameDataManager::rankUnlockFlag)) return;
    if (UIControlManager* ui = OptionalManager<UIControlManager>()) ui->RefreshExclamations();
    // Ranks count from 1 and the flags from 0: rank 3 marks entry 2. It is marked before the popup
    // opens, whether or not one does.
    GameDataManager::rankUnlockFlag[static_cast<size_t>(highest - 1)] = 1;
    if (SoundEffectManager* sound = OptionalManager<SoundEffectManager>()) sound->PlaySoundWin();
    // A null from ShowPopup passes through the cast as null, so SetPopup runs only on a popup that
    // opened.
    if (auto* popup = dynamic_cast<RankUnlockPopup*>(ShowPopup(PopupType::RankUnlockPopup)))
        popup->SetPopup();
}

// Each test ends the check quietly: the stored preference, no timer manager, a highest rank below
// 8, or time still left.
void PopupManager::CheckAndShowRatingPopup() {
    if (PlayerPrefs::GetBool("IS_RATING", false)) return;
    AdmobManager* timers = OptionalManager<AdmobManager>();
    if (!timers || GameUtils::GetHighestRank() < 8) return;
    if (timers->GetRemainTimeSec(TimeType::Rating) > 0) return;
    // Started as the request opens, not when it is answered, so closing the popup does not bring
    // the next request sooner.
    timers->StartTimeData(TimeType::Rating);
    ShowPopup(PopupType::RatingPopup);
}
