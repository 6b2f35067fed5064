// The panels and the shutter: the title leave and the changes of panel.

#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_utils.h"
#include "platform/audio/audio_source.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "shell/bgm_manager.h"
#include "shell/optional_manager.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

namespace {

void SetActive(const Handle<GameObject>& h, bool on) {
    if (GameObject* go = h.Live()) go->SetActive(on);
}

TutorialManager* Tutorials() {
    return OptionalManager<TutorialManager>();
}

}  // namespace

// Each panel and both battle roots start off, so whatever the scene left on stays hidden until a
// caller turns it on.
void UIControlManager::Init() {
    SetActive(battleBoardPanel, false);
    SetActive(battleWorldRoot, false);
    SetActive(battleCanvasRoot, false);
    SetActive(gameBoardPanel, false);
    SetActive(mainPanel, false);
    SetActive(gameUIPanel, false);
}

float UIControlManager::ShutterDest() const {
    return GameDefine::mainUIMoveDest();
}

// ---- Title

void UIControlManager::TurnOnMainPanelImmediately() {
    SetActive(mainPanel, true);
    // The capacity is recomputed before the counters are written, because the supply text reads
    // it; the other way round the title would show the old figure.
    GameDataManager::CalculateCapacityCount();
    RefreshUpperUIText();
    RefreshAcademyToggle();
    RefreshPassiveBuffController();
    RefreshBuffMobilizationOrderButton();
}

// The title leave opens the shutter in two slides: pieces 0 and 1 move apart to -d and d, then 2
// and 3 do the same. At 0.2 s a slide it takes 0.4 s, and isMainPanelEffecting holds off panel
// changes, lobby taps and the back key until step 3.
void UIControlManager::TurnOffMainPanel() {
    if (isMainPanelEffecting || changing_) {
        Debug::LogWarning("UIControlManager: the title leave is refused while the shutter moves");
        return;
    }
    isMainPanelEffecting = true;
    SetActive(startButtonObj, false);
    const float d = ShutterDest();
    // Both pieces move for the same time, so only the second carries the callback; giving it to
    // both would run the next step twice.
    SlidePiece(1, d, nullptr);
    SlidePiece(0, -d, [this] { TurnOffMainPanel_Step2(); });
}

void UIControlManager::TurnOffMainPanel_Step2() {
    const float d = ShutterDest();
    SlidePiece(3, d, nullptr);
    SlidePiece(2, -d, [this] { TurnOffMainPanel_Step3(); });
}

void UIControlManager::TurnOffMainPanel_Step3() {
    // The flag falls before the tutorial check, so whatever the check starts may already change
    // the panel.
    isMainPanelEffecting = false;
    TurnOffAllAreaImages();
    // The title's short chain: the lobby tutorial check; the gold lucky box
    // offer comes with the automatic offers.
    RunLobbyTutorialCheck();
}

// ---- Change of panel

bool UIControlManager::ChangePanel(PanelType panelType) {
    if (isMainPanelEffecting || changing_) {
        Debug::LogWarning(std::string("UIControlManager: ChangePanel ") +
                          std::string(ToString(panelType)) +
                          " refused, the shutter is still moving");
        return false;
    }
    changing_ = true;
    // From here until step 3 the type names the panel to come while the old one still shows. Code
    // that asks what is on screen must look at changing_ too.
    currentPanelType = panelType;
    // The last move ended with the images off, so they come on before the first slide; otherwise
    // the shutter would close unseen.
    TurnOnAllAreaImages();
    if (TutorialManager* t = Tutorials()) t->SetTutorial(TutorialType::None);
    PlayPanelMusic(panelType);
    SlidePiece(3, 0.0f, nullptr);
    SlidePiece(2, 0.0f, [this] { ChangePanel_Step2(); });
    return true;
}

void UIControlManager::ChangePanel_Step2() {
    SlidePiece(1, 0.0f, nullptr);
    SlidePiece(0, 0.0f, [this] { ChangePanel_Step3(); });
}

void UIControlManager::ChangePanel_Step3() {
    // The swap happens here because all four pieces are now closed over the screen. The battle's
    // set-up follows it, once the battle's board and roots are active.
    TurnOnCurrentAndTurnOffOtherPanels();
    if (currentPanelType == PanelType::BATTLE) InitForBattle();
    // One missing piece counts as no shutter. With all four missing SlidePiece calls back at once,
    // so the whole change is over before ChangePanel returns.
    if (!HasShutter()) {
        // A scene without a shutter (the battle's own tests) switches at once.
        ChangePanel_Step6();
        return;
    }
    StartRoutine(ChangePanel_Step4());
}

Routine UIControlManager::ChangePanel_Step4() {
    co_await WaitSeconds(kClosedWait);
    const float d = ShutterDest();
    SlidePiece(1, d, nullptr);
    SlidePiece(0, -d, [this] { ChangePanel_Step5(); });
}

void UIControlManager::ChangePanel_Step5() {
    const float d = ShutterDest();
    SlidePiece(3, d, nullptr);
    SlidePiece(2, -d, [this] { ChangePanel_Step6(); });
}

void UIControlManager::ChangePanel_Step6() {
    // Finished from here on: the battle's start may send the player straight
    // back with a new change.
    changing_ = false;
    TurnOffAllAreaImages();
    if (currentPanelType == PanelType::BATTLE) {
        // A set hook takes the place of the manager's own start; the two never both run.
        if (onFirstStartGame) {
            onFirstStartGame();
        } else if (GameManager* gm = OptionalManager<GameManager>()) {
            gm->FirstStartGame();
        }
    } else {
        // The lobby arrival chain: the tutorial check first; the offers that
        // follow it come with the automatic offers.
        RunLobbyTutorialCheck();
    }
}

bool UIControlManager::RunLobbyTutorialCheck() {
    TutorialManager* t = Tutorials();
    return t && t->CheckAndTurnOnTutorialInGame();
}

// Called before the first slide, so the music changes as the shutter begins to close. The boss or
// battle clip is chosen from the stage at that moment, and other panel types leave the music as it
// is.
void UIControlManager::PlayPanelMusic(PanelType panelType) {
    BgmManager* music = OptionalManager<BgmManager>();
    if (!music) return;
    if (panelType == PanelType::GAME) {
        music->PlayBgm(BgmType::LobbyBgm);
    } else if (panelType == PanelType::BATTLE) {
        music->PlayBgm(GameUtils::IsBossStage() ? BgmType::BossBgm : BgmType::BattleBgm);
    }
}

nlohmann::json UIControlManager::DumpMusic() const {
    BgmManager* music = OptionalManager<BgmManager>();
    const AudioSource* source = music ? music->bgmAudioSource.Live() : nullptr;
    if (!source || !source->clip() || !source->isPlaying()) return nullptr;
    return {{"clip", source->clip()->name()}, {"volume", static_cast<double>(source->volume())}};
}

bool UIControlManager::HasShutter() const {
    for (const auto& piece : area) {
        if (!piece.Live()) return false;
    }
    return true;
}

void UIControlManager::SlidePiece(int index, float x, std::function<void()> done) {
    GameObject* piece = area[index].Live();
    // A missing piece still has to call done, or the chain would stop here with its flag set and
    // refuse later changes.
    if (!piece) {
        if (done) done();
        return;
    }
    // An earlier slide of the same piece is ended first, so two tweens never pull its x towards
    // different places.
    Tween::KillTarget(*piece);
    Tween tween = Tween::LocalMoveX(piece->transform(), x, kSlideSeconds);
    if (done) {
        // The steps passed as done use this controller, which may be gone before the slide ends;
        // the handle is checked so they do not run on a dead object.
        Handle<UIControlManager> self(this);
        tween.OnComplete([self, done = std::move(done)] {
            if (self.Live()) done();
        });
    }
}

void UIControlManager::SetAreaImagesEnabled(bool enabled) {
    for (const auto& h : area) {
        GameObject* piece = h.Live();
        if (!piece) continue;
        // The logo riding on a piece reaches past its edge: it goes with the
        // piece's own image.
        for (Image* image : piece->GetComponentsInChildren<Image>(true)) image->SetEnabled(enabled);
    }
}

void UIControlManager::TurnOnAllAreaImages() {
    SetAreaImagesEnabled(true);
}

void UIControlManager::TurnOffAllAreaImages() {
    SetAreaImagesEnabled(false);
}

// ---- Panels

void UIControlManager::TurnOnGameBoardPanelImmediately() {
    SetActive(gameBoardPanel, true);
}

void UIControlManager::TurnOnGameUIPanelImmediately() {
    // Sets the type directly, with no shutter, music or tutorial check, and leaves the boards and
    // HUD groups untouched.
    currentPanelType = PanelType::GAME;
    SetActive(gameUIPanel, true);
}

void UIControlManager::TurnOffBattleAndGameUI() {
    for (const auto* group :
         {&bottomUI, &topUI, &topLeftUI, &topRightBattleUI, &bottomRightBattleUI,
          &bottomLeftBattleUI, &topRightGameUI, &bottomLeftUI, &bottomRightUI}) {
        SetActive(*group, false);
    }
}

void UIControlManager::SetGameBoardUI() {
    // Turning off all nine groups first clears those of the previous panel; the lobby then gets
    // its six, and the three battle groups stay off.
    TurnOffBattleAndGameUI();
    for (const auto* group :
         {&topUI, &bottomUI, &topLeftUI, &topRightGameUI, &bottomLeftUI, &bottomRightUI}) {
        SetActive(*group, true);
    }
    ToggleBattleButtonOn();
}

void UIControlManager::SetBattleBoardUI() {
    TurnOffBattleAndGameUI();
    for (const auto* group :
         {&topUI, &topRightBattleUI, &bottomRightBattleUI, &bottomLeftBattleUI}) {
        SetActive(*group, true);
    }
    GameDataManager::currentCombatPower = 0;
    if (GameManager* gm = OptionalManager<GameManager>()) gm->RefreshStageText();
}

void UIControlManager::TurnOnCurrentAndTurnOffOtherPanels() {
    // A type other than GAME or BATTLE ends with all four off and the HUD groups as they were.
    SetActive(gameBoardPanel, false);
    SetActive(battleBoardPanel, false);
    SetActive(battleWorldRoot, false);
    SetActive(battleCanvasRoot, false);
    if (currentPanelType == PanelType::GAME) {
        SetActive(gameBoardPanel, true);
        SetGameBoardUI();
    } else if (currentPanelType == PanelType::BATTLE) {
        SetActive(battleBoardPanel, true);
        SetActive(battleWorldRoot, true);
        SetActive(battleCanvasRoot, true);
        SetBattleBoardUI();
    }
}

void UIControlManager::InitForBattle() {
    if (onInitForBattle) {
        onInitForBattle();
    } else if (GameManager* gm = OptionalManager<GameManager>()) {
        gm->InitExtraLineText();
        gm->InitBackgroundColor();
    }
}

// Statics outlive the instance: a title leave cut short would leave isMainPanelEffecting true, and
// the next controller would refuse its changes of panel.
void UIControlManager::ResetStatics() {
    isMainPanelEffecting = false;
    isCapturing = false;
    onInitForBattle = nullptr;
    onFirstStartGame = nullptr;
}
