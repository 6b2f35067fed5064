#include "app/game_app.h"

#include "app/script_runner.h"

GameApp::GameApp(Engine& engine, std::string dataDir, AppOptions options)
    : engine_(engine), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

GameApp::~GameApp() = default;

void GameApp::Build() {}

void GameApp::AddScriptCommands(ScriptRunner& runner) { (void)runner; }
