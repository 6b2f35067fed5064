#pragma once
// The game as the headless runner assembles it, on a virtual clock with its
// store in a temporary folder, for the tests and benchmarks that drive whole
// frames of it.

#include <memory>
#include <sstream>

#include "app/game_app.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/testing/temp_dir.h"

struct HeadlessGame {
    ManualClock clock;
    TempDir dir;
    Engine engine;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<ScriptRunner> runner;

    HeadlessGame() {
        Clock::Install(&clock);
        AppOptions options;
        options.headless = true;
        app = std::make_unique<GameApp>(engine, dir.path(), options);
        app->Build();
        runner = std::make_unique<ScriptRunner>(engine, clock, out);
        app->AddScriptCommands(*runner);
    }
    Scene& scene() { return engine.scene(); }
    void Frames(int n) { runner->StepFrames(n); }

    ~HeadlessGame() {
        engine.SendApplicationQuit();
        runner.reset();
        app.reset();
        Clock::Install(nullptr);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};
