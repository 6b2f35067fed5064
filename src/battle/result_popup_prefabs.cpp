/*
 * Builds the four battle popups in code and enters their builder functions in the PopupList under
 * their PopupType. A builder makes the panel, puts the popup component on it, adds the labels and
 * connects the buttons to the popup's methods. Labels whose text depends on the battle start empty
 * and are handed to the popup through its fields, while fixed captions are written on the spot.
 * Filling the slots builds nothing: a panel comes into being when a builder is called with a scene
 * and a parent.
 */
#include "battle/result_popup_prefabs.h"

#include "battle/boss_clear_popup.h"
#include "battle/failed_popup.h"
#include "battle/quit_battle_confirm_popup.h"
#include "battle/retry_popup.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "services/ad_button.h"
#include "shell/button_base.h"
#include "shell/localized_text.h"
#include "shell/popup_list.h"
#include "shell/popup_prefabs.h"

using namespace popup_prefabs;

namespace {
// Connects a button to a member function of the popup. The lambda keeps a handle instead of the
// reference, so a click that arrives after the popup is gone gets null from Live() and does
// nothing.
template <class P>
void Bind(Button& button, GameObject& owner, P& popup, void (P::*action)()) {
    Handle<P> self(&popup);
    button.onClick.Connect(owner, [self, action] {
        if (P* p = self.Live()) (p->*action)();
    });
}

GameObject& BuildFailedPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "FailedPopup", {860, 760});
    auto& popup = panel.AddComponent<FailedPopup>();
    Label(scene, panel, "TitleText", "Mission failed", {0, 290}, {760, 100}, 60);
    // A tall box, since the text made by BuildFailedSummary runs from one line to five.
    popup.descText = &Label(scene, panel, "DescText", "", {0, 40}, {760, 360}, 44);
    Button& button =
        LabelButton(scene, panel, "Button", "OK", {0, -280}, {420, 130}, "button_green");
    button.gameObject().AddComponent<ButtonBase>();
    Bind(button, panel, popup, &FailedPopup::OnClick);
    return panel;
}

GameObject& BuildBossClearPopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "BossClearPopup", {860, 760});
    auto& popup = panel.AddComponent<BossClearPopup>();
    Label(scene, panel, "TitleText", "Boss defeated", {0, 290}, {760, 100}, 60);
    // The three empty labels match the desc, reward and reputation strings of BossClearTexts. The
    // last one is twice as high, which leaves room for the optional second line with the
    // reputation earned in battle.
    popup.descText = &Label(scene, panel, "DescText", "", {0, 170}, {760, 80}, 44);
    popup.rewardText = &Label(scene, panel, "RewardText", "", {0, 70}, {760, 80}, 52);
    popup.reputationText = &Label(scene, panel, "ReputationText", "", {0, -60}, {760, 160}, 40);
    Button& button =
        LabelButton(scene, panel, "Button", "OK", {0, -280}, {420, 130}, "button_green");
    button.gameObject().AddComponent<ButtonBase>();
    Bind(button, panel, popup, &BossClearPopup::OnClick);
    return panel;
}

GameObject& BuildRetryPopup(Scene& scene, GameObject* parent) {
    const Vector2 size{860, 760};
    GameObject& panel = Panel(scene, parent, "RetryPopup", size);
    auto& popup = panel.AddComponent<RetryPopup>();
    // Both texts stay empty until RetryPopup::OnEnable writes the stage label and the description.
    popup.currentStageText = &Label(scene, panel, "CurrentStageText", "", {0, 270}, {760, 100}, 60);
    popup.descText = &Label(scene, panel, "DescText", "", {0, 60}, {760, 260}, 44);
    // The ad button: a rewarded ad for the Retry timer.
    Button& ad =
        LabelButton(scene, panel, "AdButton", "Watch", {0, -250}, {460, 140}, "button_green");
    if (Text* label = ButtonLabel(ad))
        label->gameObject().AddComponent<LocalizedText>().localizedText = "WATCH";
    auto& adButton = ad.gameObject().AddComponent<AdButton>();
    adButton.timeType = TimeType::Retry;
    popup.adButton = &adButton;
    Button& close = CloseButton(scene, panel, size);
    close.gameObject().AddComponent<ButtonBase>();
    // The close button must reach RetryPopup's own OnClickClose, as that is what leads on to the
    // failed summary. The handle covers a click after the popup is gone.
    Handle<RetryPopup> self(&popup);
    close.onClick.Connect(panel, [self] {
        if (RetryPopup* p = self.Live()) p->OnClickClose();
    });
    return panel;
}

// No label is stored on this popup, because its texts do not change with the battle.
GameObject& BuildQuitBattlePopup(Scene& scene, GameObject* parent) {
    GameObject& panel = Panel(scene, parent, "QuitBattlePopup", {860, 560});
    auto& popup = panel.AddComponent<QuitBattleConfirmPopup>();
    Label(scene, panel, "DescText", "Abandon the mission?", {0, 90}, {760, 160}, 52);
    // Plain buttons: the base close plays the one click.
    Button& yes =
        LabelButton(scene, panel, "YesButton", "Yes", {-190, -160}, {340, 130}, "button_yellow");
    Button& no =
        LabelButton(scene, panel, "NoButton", "No", {190, -160}, {340, 130}, "button_green");
    Bind(yes, panel, popup, &QuitBattleConfirmPopup::OnClickYes);
    Bind(no, panel, popup, &QuitBattleConfirmPopup::OnClickNo);
    return panel;
}
}  // namespace

// Writes the slots of these four types and leaves the rest of the list as it was. The enum value
// is the index, so popupPrefabs must reach past the largest of the four.
void FillBattlePopupSlots(PopupList& list) {
    list.popupPrefabs[static_cast<size_t>(PopupType::FailedPopup)] = BuildFailedPopup;
    list.popupPrefabs[static_cast<size_t>(PopupType::BossClearPopup)] = BuildBossClearPopup;
    list.popupPrefabs[static_cast<size_t>(PopupType::QuitBattlePopup)] = BuildQuitBattlePopup;
    list.popupPrefabs[static_cast<size_t>(PopupType::RetryPopup)] = BuildRetryPopup;
}
