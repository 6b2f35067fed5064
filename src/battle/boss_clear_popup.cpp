/*
 * Shows the reward for a beaten boss and pays it when the button is pressed. Enabling the popup
 * computes the amounts and keeps them; OnClick then pays those kept amounts, marks the boss as
 * cleared, saves and closes.
 */
#include "battle/boss_clear_popup.h"

#include <nlohmann/json.hpp>

#include "battle/game_manager.h"
#include "battle/result_popup_exit.h"
#include "battle/result_summary.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/local_data_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "services/services_seams.h"
#include "shell/effect_manager.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_fields.h"
#include "shell/popup_manager.h"
#include "shell/ui_control_manager.h"

using GDM = GameDataManager;

namespace {
int BossNumber() {
    return GameUtils::GetBossStage();
}

// PopupManager::CheckAndMarkBossClear: the flag is set once.
void CheckAndMarkBossClear(int index) {
    // Stages outside the boss table are ignored, so a boss number of 0, which arrives here as -1,
    // cannot index before the array.
    if (index < 0 || index >= GDM::kBosses) return;
    auto& flag = GDM::bossClearFlags[static_cast<size_t>(index)];
    if (!flag) flag = true;
}
}  // namespace

void BossClearPopup::OnEnable() {
    SetResultText();
}

void BossClearPopup::SetResultText() {
    // Computed before the boss is marked cleared: a first victory shows, and
    // pays, the first-victory amounts.
    const BossClearTexts t = BuildBossClearTexts(BossNumber() - 1, GDM::earnedReputation);
    jewels_ = t.jewels;
    reputationReward_ = t.reputationReward;
    if (Text* d = descText.Live()) d->text = t.desc;
    if (Text* r = rewardText.Live()) r->text = t.reward;
    if (Text* r = reputationText.Live()) r->text = t.reputation;
}

void BossClearPopup::OnClick() {
    // Read once, before the grid and the game panel are refreshed, so the event and the cleared
    // flag use the same boss. The number counts from 1 and the flags from 0.
    const int b = BossNumber();
    if (GameManager* gm = GameManager::Instance()) gm->RefreshCells();
    if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
    if (EffectManager* effects = EffectManager::Instance()) {
        const UIControlManager* ui = UIControlManager::Instance();
        GameObject* from = ui ? ui->jewelCreatePoint.Live() : nullptr;
        Vector3 start{};
        if (from) {
            // The layout may not have run since the popup opened.
            if (auto* rt = from->GetComponent<RectTransform>()) rt->SyncChain();
            start = from->transform().position();
        }
        // The amount is handed to the effect here and added directly only in the branch without an
        // EffectManager. Adding it after both branches as well would risk paying it twice.
        effects->ShowDiamondEffect(start, DestTarget::JewelImage, jewels_);
    } else {
        GDM::jewel += jewels_;
    }
    services_seams::SendAppEventJewelEarnedByBossReward(b, jewels_);
    GDM::reputation += reputationReward_;
    // Must stay before the save below, so that the flag and the payout are stored together.
    CheckAndMarkBossClear(b - 1);
    // The payout is kept at once, not at the lobby's next save.
    LocalDataManager::Save_USER_INFO();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideCurrentPopup();
    ShowInterstitialAfterBattle();
}

void BossClearPopup::DumpFields(nlohmann::json& fields) const {
    fields["descText"] = popup_fields::TextField(descText);
    fields["rewardText"] = popup_fields::TextField(rewardText);
    fields["reputationText"] = popup_fields::TextField(reputationText);
}
