/*
 * Builds a lobby out of real shell parts, taps its way from the main panel to the game screen, and
 * gives tests short ways to open a list, reach its cells and count what happened. The constructor
 * does all the set-up, so a test first sets GameDataManager's values and then opens a list, which
 * reads them. Taps go through scene paths, while results are read from the popup on top of the
 * stack, from the banners and from counters. The hooks it installs are static and bound to the
 * newest fixture, so only one may be in use at a time.
 */
#pragma once
// The stage and boss lists in the shell on a headless engine: the screen
// controller with its lobby buttons, the popup stack, the effect layer, the
// sounds, the sprite registry, the reward timers and the tutorial, entered
// into the lobby. The battle's two steps are recorded instead of run.

#include <memory>
#include <string>
#include <vector>

#include "lobby/boss_select_popup.h"
#include "lobby/lobby_seams.h"
#include "lobby/more_popup.h"
#include "lobby/stage_select_popup.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "platform/core/scene.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/input_driver.h"
#include "platform/ui/ui.h"
#include "services/admob_manager.h"
#include "shell/app_event_manager.h"
#include "shell/effect_dump.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/main_panel.h"
#include "shell/popup_list.h"
#include "shell/popup_manager.h"
#include "shell/screens_scene.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

class StageListsFixture {
  public:
    // Ends in a slash, so a popup's name can be appended directly.
    static constexpr const char* kPopups = "Canvas/PopupRoot/";

    // The order matters: the preference store is installed before any component is built, the
    // canvas exists before the screens, popups and effects that hang on it, and the hooks are set
    // before the first frame and the tap on Start.
    StageListsFixture() {
        store = std::make_unique<PreferenceStore>(h.dataDir());
        PlayerPrefs::Install(store.get());
        LocalDataManager::appLaunchCompleted = [] { return true; };
        BuildSpriteManager(h.scene());
        {
            ConstructionScope scope(h.scene());
            h.scene().CreateGameObject("TutorialManager").AddComponent<TutorialManager>();
            admob = &h.scene().CreateGameObject("AdmobManager").AddComponent<AdmobManager>();
        }
        sound = &BuildSoundEffectManager(h.scene());
        shell = BuildShellCanvas(h.scene());
        {
            ConstructionScope scope(h.scene());
            GameObject& lobby =
                h.scene().CreateGameObject("GameBoardPanel", &shell.canvas->gameObject(), false);
            lobby.AddComponent<RectTransform>();
        }
        BuildScreens(h.scene(), shell);
        popups = &BuildPopupManager(h.scene(), shell.canvas->gameObject());
        effects = &BuildEffectManager(h.scene(), shell.ui);
        ui = shell.ui;
        UIControlManager::onInitForBattle = [this] { battleSteps.push_back("init"); };
        UIControlManager::onFirstStartGame = [this] { battleSteps.push_back("first"); };
        // Does the panel changes of a game start by itself: the main panel goes and the game
        // panels come on at once. The battle and boss buttons sit under GameUIPanel, so they can
        // be tapped only after this.
        MainPanel::onStartGame = [this] {
            ui->SetGameBoardUI();
            ui->TurnOffMainPanel();
            ui->TurnOnGameBoardPanelImmediately();
            ui->TurnOnGameUIPanelImmediately();
        };
        h.Step(1);
        ui->TurnOnMainPanelImmediately();
        h.Advance(0.15);
        h.Tap("Canvas/MainPanel/StartButton");
        h.Advance(0.5);
    }
    ~StageListsFixture() {
        // The store is uninstalled before it is destroyed, so PlayerPrefs never points at a dead
        // object. The harness is the first member and so is destroyed last, when no store is
        // installed any more.
        PlayerPrefs::Install(nullptr);
        store.reset();
    }

    // The battle or boss button tapped, and the list's first frames run.
    void OpenStageList() {
        h.Tap("Canvas/GameUIPanel/TopLeftUI/BattleButton");
        h.Advance(0.2);  // started and scaled in
    }
    void OpenBossList() {
        h.Tap("Canvas/GameUIPanel/TopLeftUI/BossButton");
        h.Advance(0.2);
    }
    StageSelectPopup* StageList() const {
        // Null when the top popup is of another type, so the lookup also tells which popup is on
        // top.
        return dynamic_cast<StageSelectPopup*>(popups->currentPopup.Live());
    }
    BossSelectPopup* BossList() const {
        return dynamic_cast<BossSelectPopup*>(popups->currentPopup.Live());
    }
    MorePopup* More() const { return dynamic_cast<MorePopup*>(popups->currentPopup.Live()); }
    std::string CellPath(const char* popup, int index) const {
        return std::string(kPopups) + popup + "/Scroller/Content/Cell " + std::to_string(index);
    }
    template <class C>
    C* CellOf(const char* popup, int index) {
        // A cell that exists but is hidden counts as absent, so callers get null for a row out of
        // view.
        GameObject* go = h.Find(CellPath(popup, index));
        return go && go->activeInHierarchy() ? go->GetComponent<C>() : nullptr;
    }
    std::string PartStagePath(int i) const {
        return std::string(kPopups) + "MorePopup/PartStageButton" + std::to_string(i);
    }
    PartStageButton* PartStage(int i) {
        // Unlike CellOf this does not ask whether the button is active.
        GameObject* go = h.Find(PartStagePath(i));
        return go ? go->GetComponent<PartStageButton>() : nullptr;
    }
    // Looks at the object's own flag, not its parents': a child switched on under a hidden parent
    // still reads as shown.
    static bool Shown(const Handle<GameObject>& go) { return go.Live() && go.Live()->activeSelf(); }
    template <class T>
    static bool ShownObj(const Handle<T>& c) {
        return c.Live() && c.Live()->gameObject().activeSelf();
    }
    size_t BannersWith(const std::string& text) const {
        size_t n = 0;
        // The text must match whole; a banner without a text is read as an empty one.
        for (const auto& b : DumpBanners()) n += b.value("text", std::string()) == text ? 1 : 0;
        return n;
    }

    // Declared first because the constructor takes the store's directory and the scene from it.
    UiHarness h;
    std::unique_ptr<PreferenceStore> store;
    AdmobManager* admob = nullptr;
    SoundEffectManager* sound = nullptr;
    ShellCanvas shell;
    UIControlManager* ui = nullptr;
    PopupManager* popups = nullptr;
    EffectManager* effects = nullptr;
    // Names of the battle steps in the order they ran, so a test can check the order as well as
    // the count.
    std::vector<std::string> battleSteps;
    // Counts requests for an interstitial, not ads shown.
    int interstitials() const { return admob->interstitialRequests(); }
    // The stand-in lobby has no lists: the redirect's shop step says so.
    size_t shopOpened() const { return h.LogCount("no lobby panel to open the shop on"); }
};
