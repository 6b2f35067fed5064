/*
 * Offers a retry after a lost stage and holds GameManager::isDuringRetrySelect from OnEnable to
 * OnDisable. The texts are filled anew at each enable, from the current stage and whether it is a
 * boss stage, into room reserved in Awake. Closing the offer brings up the failed popup.
 */
#include "battle/retry_popup.h"

#include <nlohmann/json.hpp>

#include "battle/game_manager.h"
#include "battle/result_summary.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/ui/graphic.h"
#include "services/ad_button.h"
#include "shell/popup_fields.h"
#include "shell/popup_manager.h"

void RetryPopup::Awake() {
    // Its texts are written over inside a fixed step (the loss opens it).
    if (Text* t = currentStageText.Live()) t->text.reserve(64);
    // The assignment in OnEnable can reuse this room as long as the description fits in it.
    if (Text* t = descText.Live()) t->text.reserve(1024);
}

void RetryPopup::OnEnable() {
    const bool boss = GameUtils::IsBossStage();
    if (Text* t = currentStageText.Live())
        WriteRetryStageLabel(t->text, GameDataManager::currentStage, boss,
                             GameUtils::GetBossStage());
    if (Text* t = descText.Live())
        t->text = LocalizationText::TextOf(boss ? "POPUP_RETRY_DESC_BOSS" : "POPUP_RETRY_DESC");
    // The battle's touch input and buttons stay blocked meanwhile.
    GameManager::isDuringRetrySelect = true;
}

void RetryPopup::OnDisable() {
    // Cleared here and not in OnClickClose, so the block also ends when the popup is hidden
    // another way.
    GameManager::isDuringRetrySelect = false;
}

void RetryPopup::OnClickClose() {
    // The base close comes first, so this popup is closed before the next one is asked for.
    Popup::OnClickClose();
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowPopup(PopupType::FailedPopup);
}

void RetryPopup::DumpFields(nlohmann::json& fields) const {
    fields["currentStageText"] = popup_fields::TextField(currentStageText);
    fields["descText"] = popup_fields::TextField(descText);
    const AdButton* button = adButton.Live();
    fields["adButton"] = button
                             ? nlohmann::json{{"timeType", std::string(ToString(button->timeType))}}
                             : nlohmann::json(nullptr);
}
