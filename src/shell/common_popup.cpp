/*
 * Shows a message with one button, filled from a record by SetData. While the record's cloud-lock
 * flag is set, Update rewrites the description every frame, so a description given by the caller
 * is replaced.
 */
#include "shell/common_popup.h"

#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "services/admob_manager.h"
#include "shell/common_popup_fill.h"

void CommonPopup::SetData(const CommonPopupData& popupData) {
    data = popupData;
    ConnectIfGiven(button, gameObject(), data.buttonAction);
    SetIfGiven(titleText, data.title);
    SetIfGiven(descText, data.desc);
    SetIfGiven(buttonText, data.buttonDesc);
    if (GameObject* radial = radialRootObj.Live()) radial->SetActive(data.isRadialOn);
}

void CommonPopup::Update() {
    if (!data.isDisableCloudPopup) return;
    Text* desc = descText.Live();
    if (!desc) return;
    // Without an ad manager the remaining time counts as zero.
    const int remain = AdmobManager::HasInstance()
                           ? AdmobManager::Instance()->GetRemainTimeSec(TimeType::DisableCloudLoad)
                           : 0;
    // A negative remainder is clamped, so -3 is shown as 0 seconds.
    desc->text = LocalizationText::GetText("POPUP_DISABLE_CLOUD_LOAD_DESC") + "\n" +
                 LocalizationText::GetText("COMMON_REMAIN_TIME") + " : " +
                 GameUtils::MakeTimeFormatMS(remain < 0 ? 0 : remain);
}
