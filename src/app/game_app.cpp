#include "app/game_app.h"

#include "app/model_hooks_install.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "model/localization_text.h"
#include "platform/automation/input_driver.h"
#include "platform/sdk/desktop_platform.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "shell/shell_scene.h"

GameApp::GameApp(Engine& engine, std::string dataDir, AppOptions options)
    : engine_(engine), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

GameApp::~GameApp() {
    input_.reset();
    platform_.reset();  // the platform goes before its engine
    store_.reset();     // saves what is pending and leaves PlayerPrefs
}

void GameApp::Build() {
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
}

void GameApp::AddScriptCommands(ScriptRunner& runner) {
    ScriptCommands& commands = runner.commands();
    input_ = std::make_unique<InputDriver>(engine_,
                                           [&runner](int frames) { runner.StepFrames(frames); });
    AddPlayerStateCommands(commands);
    AddInputCommands(commands, *input_, engine_.scene());
    RegisterShellCommands(commands);
}
