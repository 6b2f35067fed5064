#include "app/game_app.h"

#include "app/model_hooks_install.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "battle/battle_commands.h"
#include "battle/battle_scene.h"
#include "battle/game_manager.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "platform/automation/input_driver.h"
#include "platform/core/debug.h"
#include "platform/sdk/desktop_platform.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "services/admob_manager.h"
#include "shell/effect_scene.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_manager.h"
#include "shell/shell_scene.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

GameApp::GameApp(Engine& engine, std::string dataDir, AppOptions options)
    : engine_(engine), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

GameApp::~GameApp() {
    input_.reset();
    platform_.reset();  // the platform goes before its engine
    store_.reset();     // saves what is pending and leaves PlayerPrefs
}

namespace {
template <class T>
T& BuildManager(Scene& scene, const char* name) {
    ConstructionScope scope(scene);
    return scene.CreateGameObject(name).AddComponent<T>();
}

// The managers the battle reads, the effect layer, the popup stack and the
// battle, wired to each other.
void BuildGame(Scene& scene) {
    BuildManager<GameDataManager>(scene, "GameDataManager");
    BuildManager<AdmobManager>(scene, "AdmobManager");
    BuildManager<GameFlowManager>(scene, "GameFlowManager");
    BuildManager<TutorialManager>(scene, "TutorialManager");
    UIControlManager& ui = BuildUIControlManager(scene);
    BuildSoundEffectManager(scene);
    BuildEffectManager(scene, &ui);
    GameManager& battle = BuildBattleScene(scene);
    {
        ConstructionScope scope(scene);
        Canvas& popupCanvas = Canvas::Create(scene, "PopupCanvas");
        popupCanvas.sortingOrder = 20;
        BuildPopupManager(scene, popupCanvas.gameObject());
    }
    // Until the lobby exists, the title stands in for the GAME panel.
    if (GameObject* title = scene.Find("Canvas")) ui.gameBoardPanel = title->handle();
    if (GameObject* hud = scene.Find("BattleCanvas")) ui.battleBoardPanel = hud->handle();
    ui.TurnOnCurrentAndTurnOffOtherPanels();
    Handle<GameManager> gm(&battle);
    UIControlManager::onInitForBattle = [gm] {
        if (GameManager* m = gm.Get()) {
            m->RefreshStageText();
            m->InitExtraLineText();
            m->InitBackgroundColor();
        }
    };
    UIControlManager::onFirstStartGame = [gm] {
        if (GameManager* m = gm.Get()) m->FirstStartGame();
    };
}
}  // namespace

void GameApp::Build() {
    if (options_.headless && options_.windowSizeGiven)
        Screen::SetResolution(options_.windowWidth, options_.windowHeight);
    if (options_.headless) {
        platform_ = std::make_unique<HeadlessPlatform>(engine_, dataDir_);
    } else {
        DesktopPlatformOptions desktop;
        desktop.dataDir = dataDir_;
        desktop.debug = options_.debug;
        platform_ = std::make_unique<DesktopPlatform>(engine_, desktop);
    }
    store_ = std::make_unique<PreferenceStore>(dataDir_);
    store_->AttachTo(engine_);
    PlayerPrefs::Install(store_.get());
    InstallModelHooks();
    // The start-up chooses from the system language later; English and the
    // US style until then, unless the player stored a choice.
    LocalizationText::ApplyStoredOrDefault("EN", "US");
    SpriteManager& sprites = BuildShellScene(engine_.scene());
    // Until the start-up's title panel exists, the canvas shows the title art.
    BuildTitleArt(engine_.scene(), sprites);
    // Until the start-up exists: the local save is loaded here (a fresh
    // folder is a new player); nothing is saved yet.
    LocalDataManager::Init_USER_INFO();
    BuildGame(engine_.scene());
    if (options_.battleStage > 0) {
        std::string error;
        if (!StartBattleFromScript(options_.battleStage, options_.battleOperation, error))
            Debug::LogError("--battle: " + error);
    }
}

void GameApp::AddScriptCommands(ScriptRunner& runner) {
    ScriptCommands& commands = runner.commands();
    input_ = std::make_unique<InputDriver>(engine_,
                                           [&runner](int frames) { runner.StepFrames(frames); });
    AddPlayerStateCommands(commands);
    AddInputCommands(commands, *input_, engine_.scene());
    RegisterShellCommands(commands);
    RegisterBattleCommands(commands, *input_);
}
