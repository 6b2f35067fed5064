/*
 * Wraps single calls to managers so that the board need not know whether they exist. Most
 * functions look for the instance first and quietly do nothing without it, which lets the board
 * run with parts of the game absent.
 */
#include "lobby/board_calls.h"

#include "model/localization_text.h"
#include "platform/core/debug.h"
#include "platform/sdk/platform.h"
#include "platform/storage/preference_store.h"
#include "services/game_service_manager.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

namespace BoardCalls {

namespace {
// Null when there is no sound manager; both sound calls below test for that.
SoundEffectManager* Sounds() {
    return SoundEffectManager::HasInstance() ? SoundEffectManager::Instance() : nullptr;
}
}  // namespace

void PlayForMerge() {
    if (SoundEffectManager* sounds = Sounds()) sounds->PlayForMerge();
}

void PlaySoundWin() {
    if (SoundEffectManager* sounds = Sounds()) sounds->PlaySoundWin();
}

void ShowSpecialPromotionText(Vector3 worldPosition) {
    if (!EffectManager::HasInstance()) return;
    EffectManager::Instance()->ShowIngameTextEffect(
        worldPosition, LocalizationText::GetText("SPECIAL_PROMOTION"), Color::red());
}

int ReachabilityStatus() {
    // Without a platform the status is 0, which is not the 4 that ShouldReportRankAchievement asks
    // for, so no achievement is reported.
    if (!Platform::HasCurrent()) return 0;
    return static_cast<int>(Platform::Current().reachability().status());
}

void ReportRankAchievement(int rank) {
    GameServiceManager::ReportAchievement(rank);
}

void CheckAndShowRankUnlockPopup() {
    if (PopupManager* popups = OptionalManager<PopupManager>())
        popups->CheckAndShowRankUnlockPopup();
}

void CompleteMergeTutorialIfShowing() {
    if (!TutorialManager::HasInstance()) return;
    TutorialManager* tutorial = TutorialManager::Instance();
    // During another tutorial step a merge must neither set the saved flag nor complete anything.
    if (tutorial->currentTutorialType != TutorialType::MergeInsignia_2) return;
    PlayerPrefs::SetInt("TUTORIAL_2", 1);
    tutorial->CheckAndCompleteTutorial(TutorialType::MergeInsignia_2);
}

void RefreshLobbyMarks() {
    if (!UIControlManager::HasInstance()) return;
    UIControlManager* ui = UIControlManager::Instance();
    ui->RefreshExclamations();
    ui->RefreshShopExclamations();
}

void SendGameStart(int totalPlayCount, int playCountAfterPurchase) {
    // The event is dropped, not queued, when no platform is set.
    if (!Platform::HasCurrent()) return;
    Platform::Current().engineAnalytics().CustomEvent(
        "GAME_START", AnalyticsParams{{"total_play_count", totalPlayCount},
                                      {"play_count_after_purchase", playCountAfterPurchase}});
}

}  // namespace BoardCalls
