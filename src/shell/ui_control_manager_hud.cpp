// The HUD: counters, the lobby's marks, the battle and boss buttons and the
// back key.

#include "battle/game_manager.h"
#include "lobby/battle_button.h"
#include "lobby/game_board_panel.h"
#include "model/balance_tables.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/local_data_manager.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "services/admob_manager.h"
#include "shell/effect_manager.h"
#include "shell/localized_text.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

namespace {

// A handle without a live object is skipped, so a scene that lacks a widget can run the same
// refreshes.
void SetActive(const Handle<GameObject>& h, bool on) {
    if (GameObject* go = h.Live()) go->SetActive(on);
}

void SetText(const Handle<Text>& h, std::string text) {
    if (Text* label = h.Live()) label->text = std::move(text);
}

EffectManager* Effects() {
    return OptionalManager<EffectManager>();
}

PopupManager* Popups() {
    return OptionalManager<PopupManager>();
}

}  // namespace

// ---- Counters

void UIControlManager::RefreshCoinText() {
    RefreshCoinTextAs(GameDataManager::coin);
}

void UIControlManager::RefreshJewelText() {
    RefreshJewelTextAs(GameDataManager::jewel);
}

// Shows the passed value and leaves the stored coins alone, so the label can show a figure that
// differs from them.
void UIControlManager::RefreshCoinTextAs(int64_t value) {
    SetText(coinText, CounterText(value));
}

void UIControlManager::RefreshJewelTextAs(int value) {
    SetText(jewelText, CounterText(value));
}

// The text reads current over maximum: a capacity of 12 with a maximum of 40 gives "12 / 40".
void UIControlManager::RefreshSupplyText() {
    SetText(supplyText,
            SupplyCounterText(GameDataManager::capacity, SpecDataManager::GetMaxCapacityCount()));
}

void UIControlManager::RefreshUpperUIText() {
    RefreshCoinText();
    RefreshJewelText();
    RefreshSupplyText();
    RefreshExclamations();
}

void UIControlManager::TweenSupplyText() {
    Text* label = supplyText.Live();
    if (!label) return;
    // Tweens still running on the object and on the label are ended first; otherwise quick
    // repeated calls would pile up and fight over the same scale and colour.
    Tween::KillTarget(label->gameObject(), true);
    Tween::KillTarget(*label, true);
    Sequence::Create()
        .Append(Tween::Scale(label->transform(), 1.3f, 0.1f))
        .Append(Tween::Scale(label->transform(), 1.0f, 0.1f));
    // The tint runs beside the scale, not after it: the scale goes to 1.3 and back in 0.2 s, while
    // three red and black pairs of 0.15 s a step take 0.9 s. The label ends at scale 1.0 and
    // black.
    Sequence tint = Sequence::Create();
    for (int i = 0; i < 3; ++i) {
        tint.Append(DoColor(*label, Color::red(), 0.15f));
        tint.Append(DoColor(*label, Color::black(), 0.15f));
    }
}

// ---- Marks

void UIControlManager::RefreshExclamations() {
    // The training and quest marks belong to the lobby. On another panel they stay as they were,
    // so RefreshUpperUIText can be called from there too.
    if (currentPanelType != PanelType::GAME) return;
    SetActive(trainingExclamation,
              TrainingMarkShows(GameUtils::GetHighestRank(), GameDataManager::trainingLevels.data(),
                                static_cast<int>(GameDataManager::trainingLevels.size())));
    bool questDone = false;
    // One finished quest is enough, so the loop stops at the first; with no quests the mark goes
    // off.
    for (size_t i = 0; i < GameDataManager::questCompletion.size() && !questDone; ++i)
        questDone = GameUtils::CheckQuestCompletion(static_cast<int>(i));
    SetActive(questExclamation, questDone);
}

// Has no panel test, unlike RefreshExclamations, so the remembered count moves on whichever panel
// is current.
void UIControlManager::RefreshShopExclamations() {
    ShopPacks packs;
    packs.starterBought = GameDataManager::isStarterPackPurchased;
    packs.bronzeDisabled = GameUtils::CheckDisableBronzePack();
    packs.specialDisabled = GameUtils::CheckDisableSpecialPack();
    packs.premiumDisabled = GameUtils::CheckDisablePremiumPack();
    packs.platinumDisabled = GameUtils::CheckDisablePlatinumPack();
    packs.seasonalDisabled = GameUtils::CheckDisableSeasonalPack();
    const int count = ShopPackageCount(packs);
    Debug::Log("RefreshShopExclamations / prev " + std::to_string(prevEnablePackageCount) +
               " / now " + std::to_string(count));
    // The rule works on a copy of the two remembered fields, so both must be written back. Without
    // that the next call would compare with the old count and take the same packages for new ones.
    ShopMarkMemory memory{prevEnablePackageCount, markPackageExclamation};
    const bool shows = DecideShopMark(count, memory);
    prevEnablePackageCount = memory.prevEnablePackageCount;
    markPackageExclamation = memory.markPackageExclamation;
    SetActive(shopExclamation, shows);
}

// ---- Forwards: the widgets they refresh come with their own subsystems.

void UIControlManager::RefreshLocalizing() {
    RefreshLocalizedTextsInLobby();
    RefreshBuffImage();
    RefreshTitleImages();
}
void UIControlManager::RefreshLocalizedTextsInLobby() {
    for (const auto& h : lobbyLocalizedTexts) {
        if (LocalizedText* label = h.Live()) label->Refresh();
    }
}

void UIControlManager::RefreshBuffImage() {}
void UIControlManager::RefreshTitleImages() {
    if (auto* w = titleIllustImage1.Live()) w->Refresh();
    if (auto* w = titleIllustImage2.Live()) w->Refresh();
    if (auto* w = zorliImage.Live()) w->Refresh();
    if (auto* w = titleImage.Live()) w->Refresh();
    if (auto* w = titleStartImage.Live()) w->Refresh();
}
void UIControlManager::RefreshPassiveBuffController() {}
void UIControlManager::RefreshAcademyToggle() {}
void UIControlManager::RefreshBuffMobilizationOrderButton() {}

// This and ToggleClosePopupButtonOn are exact opposites: the battle and boss buttons show
// together, and the close button shows only in their place.
void UIControlManager::ToggleBattleButtonOn() {
    SetActive(battleButton, true);
    SetActive(bossButton, true);
    SetActive(closePopupButton, false);
}

void UIControlManager::ToggleClosePopupButtonOn() {
    SetActive(battleButton, false);
    SetActive(bossButton, false);
    SetActive(closePopupButton, true);
}

// ---- Lobby buttons

void UIControlManager::OnClickBattleButton() {
    // The panel type alone is not enough here: ChangePanel sets it to GAME before the shutter has
    // closed over the battle, so changing_ must be tested as well. A tap that comes too early is
    // dropped, not kept for later.
    if (isMainPanelEffecting || changing_ || currentPanelType != PanelType::GAME) return;
    if (GameObject* go = battleButton.Live()) {
        if (auto* button = go->GetComponent<BattleButton>()) button->OnClick();
    }
}

void UIControlManager::OnClickBossButton() {
    if (isMainPanelEffecting || changing_ || currentPanelType != PanelType::GAME) return;
    if (GameObject* go = bossButton.Live()) {
        if (auto* button = go->GetComponent<BossButton>()) button->OnClick();
    }
}

// ---- Back key

bool UIControlManager::CheckBattleQuitCondition() const {
    // True means the battle is busy and the back key has to be ignored; false lets the quit
    // question open.
    BattleBusyFlags f;
    f.isDuringGameOver = GameManager::isDuringGameOver;
    f.isDuringFirstCreating = GameManager::isDuringFirstCreating;
    f.isDuringCreateBossUndering = GameManager::isDuringCreateBossUndering;
    f.isDuringAirStrike = GameManager::isDuringAirStrike;
    if (EffectManager* e = Effects()) f.effectCount = e->GetEffectCount();
    const std::string reason = BattleBusyReason(f);
    if (reason.empty()) return false;
    // Running effects block the key like the other reasons but are left out of the log.
    if (reason != "effects") Debug::Log(reason);
    return true;
}

BackKeyState UIControlManager::GatherBackKeyState(bool pressed) const {
    BackKeyState s;
    s.pressed = pressed;
    s.panel = currentPanelType;
    s.mainPanelEffecting = isMainPanelEffecting;
    s.changeRunning = changing_;
    // DecideBackKey answers Nothing for these three cases before it reads a later field, so the
    // managers need not be asked and the remaining fields can keep their defaults.
    if (!pressed || isMainPanelEffecting || changing_) return s;
    if (EffectManager* e = Effects()) s.effectWithBlocker = e->IsEffectWithBlocker();
    // A blocking effect already swallows the key, so the busy check and its log line are skipped.
    if (currentPanelType == PanelType::BATTLE && !s.effectWithBlocker)
        s.battleBusy = CheckBattleQuitCondition();
    // The popup type is filled in only together with popupOpen; readers must test popupOpen first.
    if (PopupManager* p = Popups()) {
        if (Popup* top = p->currentPopup.Live()) {
            s.popupOpen = true;
            s.popupType = top->popupType;
        }
    }
    if (const GameBoardPanel* lobby = GameBoardPanel::Find())
        s.lobbyListOpen = lobby->HasOpenList();
    return s;
}

void UIControlManager::ApplyBackKey(BackKeyAction action) {
    switch (action) {
        case BackKeyAction::Nothing:
            break;
        case BackKeyAction::HideCurrentPopup:
            if (PopupManager* p = Popups()) p->HideCurrentPopup();
            break;
        case BackKeyAction::OpenQuitBattlePopup:
            if (TutorialManager* t = TutorialManager::Instance())
                t->SetTutorial(TutorialType::None);
            if (PopupManager* p = Popups()) p->ShowPopup(PopupType::QuitBattlePopup);
            break;
        case BackKeyAction::CloseLobbyList:
            // The buttons are put back even when no lobby panel is found, so the lobby is not left
            // with just the close button.
            if (GameBoardPanel* lobby = GameBoardPanel::Find()) lobby->DespawnCurrentScrollPanel();
            ToggleBattleButtonOn();
            break;
        case BackKeyAction::OpenQuitPopup:
            if (PopupManager* p = Popups()) p->ShowPopup(PopupType::QuitPopup);
            break;
    }
}

void UIControlManager::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Nothing may close beneath an ad on screen.
    if (AdmobManager::AdOnScreen()) return;
    // Panels are compared by their number, so those after BATTLE do not react to the key.
    // DecideBackKey repeats these tests; making them here first keeps presses during a shutter
    // move out of the log.
    if (ToInt(currentPanelType) > ToInt(PanelType::BATTLE) || isMainPanelEffecting || changing_)
        return;
    Debug::Log("GAME");
    // Gathering reads the managers, deciding only weighs the gathered values, and applying alone
    // changes the screen. A new back key case needs its input in the first, its rank in the second
    // and its effect in the third.
    ApplyBackKey(DecideBackKey(GatherBackKeyState(true)));
}
