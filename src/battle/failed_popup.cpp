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

void FailedPopup::SetResultText() {
    const FailedSummaryInput in = FailedSummaryInput::FromState();
    const FailedSummary summary = BuildFailedSummary(in);
    if (summary.sendJewelEvent)
        services_seams::SendAppEventJewelEarnedByDiamondDungeon(in.earnedJewel);
    GDM::reputation += summary.bonusReputation;
    if (Text* t = descText.Live()) t->text = summary.text;
}

void FailedPopup::OnClick() {
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ShowInterstitialAfterBattle();
}

void FailedPopup::DumpFields(nlohmann::json& fields) const {
    fields["descText"] = popup_fields::TextField(descText);
}
