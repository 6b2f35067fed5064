#pragma once
// The composition root: wires the platform services and builds the scene.

#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"

class ScriptRunner;
class PreferenceStore;
class Platform;
class InputDriver;

class GameApp {
  public:
    GameApp(Engine& engine, std::string dataDir, AppOptions options);
    ~GameApp();

    void Build();
    void AddScriptCommands(ScriptRunner& runner);
    // The run ends as a crash would: the end-of-frame save stops and the
    // store drops what it has not committed, so closing saves nothing more.
    void Abort();

    Engine& engine() { return engine_; }
    const std::string& dataDir() const { return dataDir_; }

  private:
    Engine& engine_;
    std::string dataDir_;
    AppOptions options_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<InputDriver> input_;
    Engine::HookId autosaveHook_ = 0;
};
