/*
 * Shows the summary of a lost battle and leads back to the lobby. Awake reserves both text
 * buffers, SetResultText builds the summary from the game state, credits its bonus and copies the
 * text to the label, and OnClick leaves.
 */
#include "battle/failed_popup.h"

#include <nlohmann/json.hpp>

#include "battle/result_popup_exit.h"
#include "battle/result_summary.h"
#include "model/game_data_manager.h"
#include "platform/ui/graphic.h"
#include "services/services_seams.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_fields.h"
#include "shell/popup_manager.h"

using GDM = GameDataManager;

namespace {
// Room for the longest summary in any language: the loss writes it inside a
// fixed step.
constexpr size_t kSummaryRoom = 1024;
}  // namespace

void FailedPopup::Awake() {
    summary_.text.reserve(kSummaryRoom);
    // The label needs its own room too, because SetResultText copies the summary into it.
    if (Text* t = descText.Live()) t->text.reserve(kSummaryRoom);
}

void FailedPopup::SetResultText() {
    const FailedSummaryInput in = FailedSummaryInput::FromState();
    BuildFailedSummary(in, summary_);
    if (summary_.sendJewelEvent)
        services_seams::SendAppEventJewelEarnedByDiamondDungeon(in.earnedJewel);
    // Each call adds the bonus again, so SetResultText must run once per loss.
    GDM::reputation += summary_.bonusReputation;
    if (Text* t = descText.Live()) t->text = summary_.text;
}

void FailedPopup::OnClick() {
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ShowInterstitialAfterBattle();
}

void FailedPopup::DumpFields(nlohmann::json& fields) const {
    fields["descText"] = popup_fields::TextField(descText);
}
