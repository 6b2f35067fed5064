#pragma once
// The lobby board with what the enlist and removal controls call: the timer
// store, the effect layer (banners), the screen controller's counters, the
// sound record and the popup stack, with the enlist and removal buttons on
// the board panel.

#include <string>

#include "board_fixture.h"
#include "lobby/enlist_button.h"
#include "lobby/enlist_scene.h"
#include "lobby/rank_unlock_popup.h"
#include "lobby/remove_insignia_popup.h"
#include "model/balance_tables.h"
#include "platform/ui/ui.h"
#include "services/admob_manager.h"
#include "shell/effect_components.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/popup_dump.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/ui_control_manager.h"

class EnlistFixture : public BoardFixture {
  public:
    EnlistFixture() {
        ConstructionScope scope(h.scene());
        ui = &BuildUIControlManager(h.scene());
        // The supply counter the full board pulses.
        GameObject& supply = h.scene().CreateGameObject("SupplyText", canvas);
        supply.AddComponent<RectTransform>();
        ui->supplyText = &supply.AddComponent<Text>();
        sound = &BuildSoundEffectManager(h.scene());
        effects = &BuildEffectManager(h.scene(), ui);
        timers = &h.scene().CreateGameObject("AdmobManager").AddComponent<AdmobManager>();
        Canvas& popupCanvas = Canvas::Create(h.scene(), "PopupCanvas");
        popups = &BuildPopupManager(h.scene(), popupCanvas.gameObject());
        BuildEnlistControls(h.scene(), panel->gameObject());
    }

    // A board of `capacity` cells (MaxCapacityLevel = capacity - 9).
    static void SetBoardCapacity(int capacity) {
        GameDataManager::upgradeLevels[UpgradeLevelType::MaxCapacityLevel] = capacity - 9;
    }

    EnlistButton& Button() { return *h.scene().FindObjectOfType<EnlistButton>(true); }
    std::string Label() { return Button().enlistText.Get()->text; }
    float Fill() { return Button().progress.Get()->fillAmount; }
    double Stamp() const { return timers->lastEnlistTick; }
    double Now() const { return RewardTimerStore::NowFractional(); }
    // Starts the enlist timer `secondsAgo` before now, saved as the game does.
    void StampEnlist(double secondsAgo) {
        timers->lastEnlistTick = Now() - secondsAgo;
        timers->SaveTimeData(TimeType::Enlist);
    }
    void Tap() { Button().OnClick(); }

    int Pieces() const {
        int n = 0;
        for (int i = 0; i < 49; ++i) n += RankAt(i) > 0 ? 1 : 0;
        return n;
    }
    nlohmann::json Banners() const { return DumpBannerList(); }
    nlohmann::json NewestBanner() const {
        nlohmann::json all = Banners();
        return all.empty() ? nlohmann::json(nullptr) : all.back();
    }
    Popup* TopPopup() const { return popups->currentPopup.Live(); }

    UIControlManager* ui = nullptr;
    SoundEffectManager* sound = nullptr;
    EffectManager* effects = nullptr;
    AdmobManager* timers = nullptr;
    PopupManager* popups = nullptr;
};
