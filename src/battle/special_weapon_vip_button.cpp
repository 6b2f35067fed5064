/*
 * Opens the special-weapon VIP purchase when its button is clicked, and afterwards has the battle
 * refresh the offer and weapon buttons. The callback looks the manager up anew instead of
 * capturing it.
 */
#include "battle/special_weapon_vip_button.h"

#include "battle/battle_seams.h"
#include "battle/game_manager.h"
#include "platform/ui/button.h"
#include "shell/optional_manager.h"

void SpecialWeaponVipButton::Start() {
    if (Button* b = gameObject().GetComponent<Button>())
        b->onClick.Connect(gameObject(), [this] { OnClick(); });
}

void SpecialWeaponVipButton::OnClick() {
    BattleSeams::ShowPackagePurchase(PackagePurchaseType::SpecialWeaponVIP, [] {
        // The battle may be over by the time the purchase completes.
        if (GameManager* gm = OptionalManager<GameManager>()) {
            gm->RefreshSpecialWeaponVipButton();
            gm->RefreshSpecialWeaponsButtons();
        }
    });
}
