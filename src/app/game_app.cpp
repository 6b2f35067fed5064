#include "app/game_app.h"

#include "app/flow_commands.h"
#include "app/model_hooks_install.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "battle/battle_commands.h"
#include "battle/battle_controls_scene.h"
#include "battle/battle_scene.h"
#include "battle/game_manager.h"
#include "lobby/enlist_scene.h"
#include "lobby/game_board_panel.h"
#include "lobby/lists_scene.h"
#include "lobby/lobby_scene.h"
#include "lobby/purchase_commands.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/automation/input_driver.h"
#include "platform/core/debug.h"
#include "platform/sdk/desktop_platform.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "services/admob_manager.h"
#include "services/services_commands.h"
#include "shell/bgm_manager.h"
#include "shell/effect_scene.h"
#include "shell/game_flow_manager.h"
#include "shell/game_start.h"
#include "shell/game_start_scene.h"
#include "shell/popup_dump.h"
#include "shell/popup_manager.h"
#include "shell/screens_scene.h"
#include "shell/shell_scene.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

GameApp::GameApp(Engine& engine, std::string dataDir, AppOptions options)
    : engine_(engine), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

GameApp::~GameApp() {
    if (autosaveHook_) engine_.RemoveHook(autosaveHook_);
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

// The managers, then the shell's canvas bottom to top (lobby board, battle
// board, HUD, shutter, title, popup root, effect layer; the drag icon goes
// after them while a drag runs), and the battle wired to it.
void BuildGame(Scene& scene) {
    BuildManager<GameStart>(scene, "GameStart");
    BuildManager<GameDataManager>(scene, "GameDataManager");
    BuildManager<AdmobManager>(scene, "AdmobManager");
    BuildManager<GameFlowManager>(scene, "GameFlowManager");
    BuildManager<TutorialManager>(scene, "TutorialManager");
    const ShellCanvas shell = BuildShellCanvas(scene);
    GameObject& canvas = shell.canvas->gameObject();
    UIControlManager& ui = *shell.ui;
    GameBoardPanel& lobby = BuildLobbyBoard(scene, canvas);
    BuildScreens(scene, shell);
    BuildEnlistControls(scene, lobby.gameObject());
    BuildLobbyLists(scene, lobby);
    BuildLobbyTabs(scene, ui, lobby);
    BuildPopupManager(scene, canvas);
    BuildSoundEffectManager(scene);
    BuildBgmManager(scene);
    BuildEffectManager(scene, &ui);
    if (GameObject* effects = scene.Find("EffectCanvas")) AdoptCanvas(*effects, canvas);
    GameManager& battle = BuildBattleScene(scene);
    AttachBattleToShell(scene, shell);
    BuildBattleControls(scene, battle, ui);
    ArrangeShellCanvas(canvas);
    // The board's piece count changed: the capacity counter follows.
    Handle<UIControlManager> hud(&ui);
    ModelHooks::capacityRefreshRequested.Connect(ui, [hud] {
        if (UIControlManager* m = hud.Live()) m->RefreshSupplyText();
    });
    Handle<GameManager> gm(&battle);
    UIControlManager::onInitForBattle = [gm] {
        if (GameManager* m = gm.Get()) {
            m->RefreshStageText();
            m->InitExtraLineText();
            m->InitBackgroundColor();
        }
    };
    UIControlManager::onFirstStartGame = [gm] {
        CountBattleStart();
        if (GameManager* m = gm.Get()) m->FirstStartGame();
    };
}
}  // namespace

void GameApp::Build() {
    if (options_.headless && options_.windowSizeGiven)
        Screen::SetResolution(options_.windowWidth, options_.windowHeight);
    if (options_.headless) {
        // Headless runs are English unless a script's test asks otherwise.
        DeviceInfo device;
        device.systemLanguage =
            SystemLanguageFromLocale(options_.locale.empty() ? "en_US" : options_.locale);
        platform_ = std::make_unique<HeadlessPlatform>(engine_, dataDir_,
                                                       Config::Load(DataFolder(dataDir_)), device);
    } else {
        DesktopPlatformOptions desktop;
        desktop.dataDir = dataDir_;
        desktop.debug = options_.debug;
        desktop.locale = options_.locale;
        platform_ = std::make_unique<DesktopPlatform>(engine_, desktop);
    }
    // Each frame's saved rows are written before the store's commit of that
    // frame, so a kill loses at most the frame in progress.
    autosaveHook_ =
        engine_.AddHook(EnginePhase::Commit, [] { LocalDataManager::SaveChangedRows(); });
    store_ = std::make_unique<PreferenceStore>(dataDir_);
    store_->AttachTo(engine_);
    PlayerPrefs::Install(store_.get());
    InstallModelHooks();
    GameStart::keepLogOn = options_.headless || options_.debug;
    BuildShellScene(engine_.scene());
    BuildGame(engine_.scene());
    // The launch frame, of no length: every manager wakes, then the start
    // step loads the save and shows the title, so what follows (a script, a
    // test, --battle) starts from the title with the player's data.
    engine_.StepMicros(0);
    if (options_.battleStage > 0) {
        std::string error;
        // As the `battle` command: the title leaves, then the stage starts.
        const auto step = [this](int frames) {
            for (int i = 0; i < frames; ++i) engine_.StepMicros(1000000 / 60);
        };
        if (!EnterBattle(options_.battleStage, options_.battleOperation, step, error))
            Debug::LogError("--battle: " + error);
    }
}

void GameApp::Abort() {
    if (autosaveHook_) engine_.RemoveHook(autosaveHook_);
    autosaveHook_ = 0;
    if (store_) store_->Abandon();
}

void GameApp::AddScriptCommands(ScriptRunner& runner) {
    ScriptCommands& commands = runner.commands();
    input_ = std::make_unique<InputDriver>(engine_,
                                           [&runner](int frames) { runner.StepFrames(frames); });
    AddPlayerStateCommands(commands);
    RegisterLobbyCommands(commands);
    RegisterPurchaseCommands(commands);
    RegisterListCommands(commands);
    RegisterEnlistCommands(commands);
    RegisterPopupDumps(commands);
    AddInputCommands(commands, *input_, engine_.scene());
    RegisterShellCommands(commands);
    RegisterScreensCommands(commands);
    RegisterStartUpCommands(commands);
    RegisterBattleCommands(commands, *input_);
    RegisterServicesCommands(commands);
    AddFlowCommands(commands);
}
