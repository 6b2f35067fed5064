/*
 * Forwards the effects of a list purchase (banners, sounds, counter refreshes, popups, timers, the
 * save) to the managers that own them. Each call that needs a manager fetches it anew and keeps no
 * pointer afterwards, so a manager that comes or goes with the scene is noticed at the next call.
 * BoundRow and ButtonPosition work on a handle to a row instead.
 */
#include "lobby/purchase_scene_calls.h"

#include "lobby/buy_button.h"
#include "lobby/game_board_panel.h"
#include "lobby/item.h"
#include "model/local_data_manager.h"
#include "platform/core/scene.h"
#include "services/admob_manager.h"
#include "shell/effect_manager.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/ui_control_manager.h"

namespace PurchaseCalls {

namespace {
// HasInstance() is asked first, so a missing manager comes back as null and the caller's own test
// skips the call.
template <class T>
T* Manager() {
    return T::HasInstance() ? T::Instance() : nullptr;
}
UIControlManager* Hud() {
    return Manager<UIControlManager>();
}
}  // namespace

AdmobManager* Admob() {
    return Manager<AdmobManager>();
}

EffectManager* Effects() {
    return Manager<EffectManager>();
}

void ShowBanner(std::string_view text, Color color) {
    if (EffectManager* effects = Effects()) effects->ShowTextEffect(text, color, 0.7f);
}

void ShowNotEnoughMoney(BuyType buyType) {
    if (EffectManager* effects = Effects()) effects->ShowNotEnoughMoneyText(buyType);
}

void PulseSupplyCounter() {
    if (UIControlManager* ui = Hud()) ui->TweenSupplyText();
}

void PlayForUpgrade() {
    if (SoundEffectManager* sounds = Manager<SoundEffectManager>()) sounds->PlaySound("yes_sir");
}

void PlaySoundWin() {
    if (SoundEffectManager* sounds = Manager<SoundEffectManager>()) sounds->PlaySoundWin();
}

// Coin and Jewel have a counter here; for another currency nothing is refreshed.
void RefreshCurrency(BuyType buyType) {
    UIControlManager* ui = Hud();
    if (!ui) return;
    if (buyType == BuyType::Coin) ui->RefreshCoinText();
    if (buyType == BuyType::Jewel) ui->RefreshJewelText();
}

void RefreshSupplyText() {
    if (UIControlManager* ui = Hud()) ui->RefreshSupplyText();
}

void RefreshAcademyAndBuffs() {
    if (UIControlManager* ui = Hud()) {
        ui->RefreshAcademyToggle();
        ui->RefreshBuffImage();
    }
}

void RefreshLobbyMarks() {
    if (UIControlManager* ui = Hud()) ui->RefreshExclamations();
}

// Without a UI manager the answer is false, so a caller is not held back.
bool IsPanelChanging() {
    const UIControlManager* ui = Hud();
    return ui && ui->IsChanging();
}

// A live handle is not proof enough, since rows are pooled: a row tapped as index 3 may scroll out
// and return bound to index 9, and then this gives null instead of the wrong row.
Item* BoundRow(const Handle<Item>& row, ScrollPanelType list, int index) {
    Item* item = row.Live();
    if (!item || !item->gameObject().activeInHierarchy()) return nullptr;
    if (item->itemData.scrollPanelType != list || item->itemData.index != index) return nullptr;
    return item;
}

Vector3 ButtonPosition(const Handle<Item>& row) {
    const Item* item = row.Live();
    const BuyButton* button = item ? item->buyButton.Live() : nullptr;
    if (!button) return Vector3::zero();
    return button->gameObject().transform().position();
}

void CloseListAndShowBattleButton() {
    if (GameBoardPanel* panel = GameBoardPanel::Find()) panel->DespawnCurrentScrollPanel();
    if (UIControlManager* ui = Hud()) ui->ToggleBattleButtonOn();
}

void ClosePopup(const Handle<Popup>& popup) {
    PopupManager* popups = Manager<PopupManager>();
    Popup* open = popup.Live();
    if (!popups || !open) return;
    // The current popup closes through the manager. One that is open but not current is destroyed
    // directly, and the manager is then asked for the last reserved popup.
    if (popups->currentPopup == popup) {
        popups->HideCurrentPopup();
        return;
    }
    open->gameObject().scene().Destroy(&open->gameObject());
    popups->ShowLastReservedPopup();
}

void StartTimer(TimeType timer) {
    if (AdmobManager* admob = Admob()) admob->StartTimeData(timer);
}

void SavePlayer() {
    LocalDataManager::Save_USER_INFO();
}

}  // namespace PurchaseCalls
