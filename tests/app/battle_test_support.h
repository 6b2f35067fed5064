#pragma once
// The whole game built headless on the virtual clock, driven through the
// script runner as `trevanta --headless --script` drives it, with a fresh
// process state before and after every test.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "battle/camera_tools.h"
#include "battle/cell.h"
#include "battle/game_manager.h"
#include "battle/input_manager.h"
#include "battle/player.h"
#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/core/process_state.h"
#include "platform/physics/physics_2d.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/screen.h"
#include "shell/app_event_manager.h"
#include "shell/effect_manager.h"
#include "shell/popup_manager.h"
#include "shell/sound_effect_manager.h"
#include "shell/sprite_manager.h"
#include "shell/ui_control_manager.h"

inline void ResetBattleProcessState() {
    ProcessState::ResetAll();
    Screen::ResetForTests();
}

class BattleAppTest : public ::testing::Test {
  protected:
    void SetUp() override { Build(); }

    void Build(int screenWidth = 0, int screenHeight = 0) {
        AppOptions options;
        options.headless = true;
        if (screenWidth > 0) {
            options.windowSizeGiven = true;
            options.windowWidth = screenWidth;
            options.windowHeight = screenHeight;
        }
        Build(options);
    }
    // The game again from a new process's state, with these options.
    void Build(const AppOptions& options) {
        // The old game goes first: a harness restores the clock it found.
        runner.reset();
        app.reset();
        harness.reset();
        ResetBattleProcessState();
        harness = std::make_unique<Harness>();
        app = std::make_unique<GameApp>(harness->engine(), harness->dataDir(), options);
        app->Build();
        runner = std::make_unique<ScriptRunner>(harness->engine(), harness->clock(), out);
        app->AddScriptCommands(*runner);
    }

    void TearDown() override {
        runner.reset();
        app.reset();
        harness.reset();
        ResetBattleProcessState();
    }

    // Runs script lines; false with the runner's report in `err`.
    bool Run(const std::string& script) {
        std::istringstream in(script);
        err.str("");
        return runner->Run(in, err);
    }
    void RunOk(const std::string& script) { ASSERT_TRUE(Run(script)) << err.str(); }

    nlohmann::json Dump() {
        out.str("");
        EXPECT_TRUE(Run("dump battle")) << err.str();
        return nlohmann::json::parse(out.str())["battle"];
    }

    // A board of these ranks (highest first is how the battle reads them).
    static void SetBoard(std::initializer_list<int> ranks) {
        GameDataManager::itemLevels.fill(0);
        size_t i = 0;
        for (int r : ranks) GameDataManager::itemLevels[i++] = r;
    }

    GameManager& gm() { return *GameManager::Instance(); }
    // The boss block on the field; null when there is none.
    Cell* Boss() {
        Cell* boss = nullptr;
        for (Cell* c : gm().LiveCells())
            if (c->blockType == BlockType::Boss) boss = c;
        return boss;
    }

    // Runs frames until the condition holds; false after `most` frames.
    template <class Pred>
    bool FramesUntil(Pred pred, int most = 6000) {
        for (int i = 0; i < most; ++i) {
            if (pred()) return true;
            if (!Run("frames 1")) return false;
        }
        return pred();
    }
    // Until the opening lines stand and the shooter listens.
    bool UntilReady() {
        return FramesUntil([this] {
            Player* p = gm().player.Get();
            return !GameManager::isDuringFirstCreating && p && p->isSubscribed;
        });
    }
    // One swipe along the angle starts the fire.
    void Fire(int degrees) {
        RunOk("aim " + std::to_string(degrees) + "\nframes 1\naim off\nframes 1");
    }

    std::unique_ptr<Harness> harness;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<ScriptRunner> runner;
    std::ostringstream out, err;
};
