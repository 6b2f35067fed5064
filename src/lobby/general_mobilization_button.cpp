/*
 * A switch that turns one of three static player flags and shows its state. SetToggle picks the
 * flag, Refresh draws it, and OnClick flips it and redraws before announcing the result. The flag
 * lives in GameDataManager and not in the button, so a pooled row can be given another type
 * without carrying a state over.
 */
#include "lobby/general_mobilization_button.h"

#include "battle/game_manager.h"
#include "lobby/item.h"
#include "model/game_data_manager.h"
#include "model/localization_text.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "shell/effect_manager.h"
#include "shell/ui_control_manager.h"

// Returns a reference, so OnClick writes the player's flag straight through it. The general
// mobilization case leaves the switch for the final return, which also gives a value outside the
// enum a valid target.
bool& GeneralMobilizationButton::Flag(ShopToggleType toggleType) {
    switch (toggleType) {
        case ShopToggleType::RemoveAd:
            return GameDataManager::removeAdOn;
        case ShopToggleType::SpecialPromotion:
            return GameDataManager::specialPromotionOn;
        case ShopToggleType::GeneralMobilization:
            break;
    }
    return GameDataManager::generalMobilizationOn;
}

void GeneralMobilizationButton::Awake() {
    // Fills `button`, which the connection below needs.
    Bind();
    // Owner-free for the reason of BuyButton::Awake.
    if (Button* tap = button.Get())
        click_ = tap->onClick.Connect([this] {
            PlayClickSound();
            OnClick();
        });
}

void GeneralMobilizationButton::Bind() {
    GameObject& go = gameObject();
    bgImage = go.GetComponent<Image>();
    button = go.GetComponent<Button>();
    GameObject* a = go.Find("ButtonA");
    GameObject* b = go.Find("ButtonB");
    buttonA = a ? a->handle() : Handle<GameObject>();
    buttonB = b ? b->handle() : Handle<GameObject>();
    // Only the direct parent is searched, so the switch must sit immediately under its row for
    // parentItem to be set.
    parentItem = go.parent() ? go.parent()->GetComponent<Item>() : nullptr;
}

void GeneralMobilizationButton::SetToggle(ShopToggleType toggleType) {
    // Set before the redraw, because Refresh looks the flag up by type.
    type = toggleType;
    Refresh();
}

void GeneralMobilizationButton::Refresh() {
    if (!bgImage.Get()) Bind();  // drawn before its enable (see Item::RefreshItem)
    const bool on = Flag(type);
    GameObject* a = buttonA.Live();
    GameObject* b = buttonB.Live();
    // A is shown exactly when the flag is off and B when it is on; a part already in the right
    // state is left untouched.
    if (a && a->activeSelf() == on) a->SetActive(!on);
    if (b && b->activeSelf() != on) b->SetActive(on);
    if (Button* tap = button.Live()) {
        GameObject* shown = on ? b : a;
        // The button's press feedback follows its target graphic, so it moves to the part now
        // visible.
        tap->targetGraphic =
            shown ? Handle<Graphic>(shown->GetComponent<Image>()) : Handle<Graphic>();
    }
    if (Image* bg = bgImage.Live()) bg->color = on ? colorB : colorA;
    // Runs on each redraw, not only on a tap, and for this type alone.
    if (type == ShopToggleType::GeneralMobilization && UIControlManager::HasInstance())
        UIControlManager::Instance()->RefreshBuffMobilizationOrderButton();
}

void GeneralMobilizationButton::OnClick() {
    GameManager::isAfterButtonClicked = true;
    bool& flag = Flag(type);
    // Flipped before Refresh, which reads the flag again. The message below uses the new value
    // too: off becomes on, so the text is the green one from kOn.
    flag = !flag;
    Refresh();
    static constexpr const char* kOn[] = {"GENRAL_MOBILIZATION_ON", "REMOVE_AD_ON",
                                          "SPECIAL_ROMOTION_ON"};
    static constexpr const char* kOff[] = {"GENRAL_MOBILIZATION_OFF", "REMOVE_AD_OFF",
                                           "SPECIAL_ROMOTION_OFF"};
    // Indexes both tables, so their entries must keep the order of the enum: general mobilization,
    // ad removal, special promotion.
    const int k = ToInt(type);
    if (EffectManager* effects = EffectManager::HasInstance() ? EffectManager::Instance() : nullptr)
        effects->ShowTextEffect(LocalizationText::GetText(flag ? kOn[k] : kOff[k]),
                                flag ? Color::green() : Color::red(), 0.7f);
}
