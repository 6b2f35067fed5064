#pragma once
// The screen controller: the title panel at launch, the title leave and the
// changes of panel behind the four-piece shutter with their music, the HUD
// groups of each panel, the counters, the lobby's attention marks and the
// back key.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/enums_shell.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"
#include "platform/core/routine.h"
#include "platform/core/singleton.h"
#include "shell/title_art.h"
#include "shell/ui_control_rules.h"

class GameObject;
class Image;
class LocalizedText;
class RectTransform;
class Text;
class Transform;

class UIControlManager : public MonoSingleton<UIControlManager> {
  public:
    // ---- Panels
    Handle<GameObject> mainPanel, gameBoardPanel, battleBoardPanel, gameUIPanel;
    // The battle's own roots (its world and canvas), shown with the battle board.
    Handle<GameObject> battleWorldRoot, battleCanvasRoot;
    // ---- Shutter: four pieces, each with an image among its children
    Handle<GameObject> area[4];
    // ---- Title
    Handle<GameObject> startButtonObj;
    Handle<TitleIllustImage1> titleIllustImage1;
    Handle<TitleIllustImage2> titleIllustImage2;
    Handle<ZorliImage> zorliImage;
    Handle<TitleImage> titleImage;
    Handle<TitleStartImage> titleStartImage;
    // ---- HUD groups, in field order
    Handle<GameObject> bottomUI, topUI, topLeftUI, topRightBattleUI, bottomRightBattleUI,
        bottomLeftBattleUI, topRightGameUI, bottomLeftUI, bottomRightUI;
    // ---- Lobby buttons
    Handle<GameObject> battleButton, bossButton, closePopupButton;
    // ---- Counters, their icons (where reward icons land)
    Handle<Text> coinText, jewelText, supplyText;
    Handle<GameObject> coinIcon, jewelIcon;
    // ---- The lobby's localised labels
    std::vector<Handle<LocalizedText>> lobbyLocalizedTexts;
    // ---- Marks
    Handle<GameObject> trainingExclamation, questExclamation, shopExclamation;
    // ---- For other subsystems
    Handle<GameObject> jewelCreatePoint, enlistButtonObj, trainingButtonObj, questButtonObj,
        passButtonObj, refreshBallsButtonObj;

    // ---- State
    PanelType currentPanelType = PanelType::GAME;
    int prevEnablePackageCount = 0;
    bool markPackageExclamation = false;

    // ---- Statics
    static inline bool isMainPanelEffecting = false;
    static inline bool isCapturing = false;
    // Seams for the battle's set-up on entering the battle panel and its
    // start once the shutter opened; the battle's manager when unset.
    static inline std::function<void()> onInitForBattle;
    static inline std::function<void()> onFirstStartGame;

    // ---- Panels and transitions
    void TurnOnMainPanelImmediately();
    void TurnOffMainPanel();
    // Refused (log line) while the title leaves or another change runs.
    bool ChangePanel(PanelType panelType);
    void TurnOnGameBoardPanelImmediately();
    void TurnOnGameUIPanelImmediately();
    void SetGameBoardUI();
    void SetBattleBoardUI();
    void TurnOffBattleAndGameUI();
    void TurnOnCurrentAndTurnOffOtherPanels();
    void InitForBattle();
    void TurnOnAllAreaImages();
    void TurnOffAllAreaImages();
    // A change of panel is running and has not reached its last step.
    bool IsChanging() const { return changing_; }

    // ---- HUD counters and marks
    void RefreshCoinText();
    void RefreshJewelText();
    void RefreshSupplyText();
    void RefreshCoinTextAs(int64_t value);
    void RefreshJewelTextAs(int value);
    void RefreshUpperUIText();
    void TweenSupplyText();
    void RefreshExclamations();
    void RefreshShopExclamations();

    // ---- Forwards to widgets still to come
    void RefreshLocalizing();
    void RefreshLocalizedTextsInLobby();
    void RefreshBuffImage();
    void RefreshTitleImages();
    void RefreshPassiveBuffController();
    void RefreshAcademyToggle();
    void RefreshBuffMobilizationOrderButton();
    void ToggleBattleButtonOn();
    void ToggleClosePopupButtonOn();

    // ---- Lobby buttons
    // The lobby's BattleButton and BossButton, while the lobby shows and no
    // change of panel runs.
    void OnClickBattleButton();
    void OnClickBossButton();

    bool CheckBattleQuitCondition() const;
    // The back key's inputs as they are this frame.
    BackKeyState GatherBackKeyState(bool pressed) const;
    void ApplyBackKey(BackKeyAction action);

    // The music as `dump shell` shows it: {clip, volume}, or null when none plays.
    nlohmann::json DumpMusic() const;

    void SetResultScore() {}
    void CaptureScreenShot() {}

    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kClosedWait = 0.2f;

    // Shutter's open offset: half the canvas width at a canvas height of 1920.
    float ShutterDest() const;

    static void ResetStatics();

    void Update() override;

  protected:
    void Init() override;

  private:
    void TurnOffMainPanel_Step2();
    void TurnOffMainPanel_Step3();
    void ChangePanel_Step2();
    void ChangePanel_Step3();
    Routine ChangePanel_Step4();
    void ChangePanel_Step5();
    void ChangePanel_Step6();
    void SlidePiece(int index, float x, std::function<void()> done);
    void SetAreaImagesEnabled(bool enabled);
    bool HasShutter() const;
    void PlayPanelMusic(PanelType panelType);
    // True when a tutorial step started.
    bool RunLobbyTutorialCheck();

    bool changing_ = false;
};

inline const ProcessState::Registrar kUIControlManagerReset("UIControlManager statics", [] {
    UIControlManager::ResetStatics();
});
