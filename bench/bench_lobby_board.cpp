// links: trevanta_app
// What a frame of the lobby board costs, in the assembled headless game with
// its store in a temporary folder and 49 pieces on the board.
// BM_LobbyDragFrame: a piece held under the finger, one move and one frame
// per iteration. BM_LobbyMergeFrame: the frame of a merging drop with the
// local save and the store's commit. Both report their share of a 60 Hz
// frame (16.7 ms) as frame_ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "lobby/game_board_panel.h"
#include "lobby/lobby_scene.h"
#include "lobby/map_manager.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "platform/automation/input_driver.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/temp_dir.h"
#include "support/headless_game.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct LobbyGame : HeadlessGame {
    std::unique_ptr<InputDriver> input;

    LobbyGame() {
        input = std::make_unique<InputDriver>(engine, [this](int n) { runner->StepFrames(n); });
        // As after the start-up: the save loaded, the launch begun, logging off.
        LocalDataManager::Init_USER_INFO();
        LocalDataManager::appLaunchCompleted = [] { return true; };
        Debug::SetLogEnabled(false);
        Scene& scene = engine.scene();
        // The assembled game opens on the title: the player leaves it as a
        // script does, and the shutter opens onto the board.
        if (scene.Find("Canvas/MainPanel/StartButton")) {
            std::istringstream enter("frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n");
            std::ostringstream err;
            runner->Run(enter, err);
        }
        GameObject* panel = scene.Find("Canvas/GameBoardPanel");
        if (!panel) {
            if (GameObject* canvas = scene.Find("Canvas"))
                panel = &BuildLobbyBoard(scene, *canvas).gameObject();
        }
        for (size_t i = 0; i < GameDataManager::itemLevels.size(); ++i)
            GameDataManager::itemLevels[i] = static_cast<int>(i % 40) + 1;
        // Every rank on the board is known already: no unlock notice covers it.
        GameDataManager::rankUnlockFlag.fill(1);
        if (panel && !panel->activeInHierarchy()) panel->SetActive(true);
        if (MapManager* map = MapManager::Instance()) map->RefreshItemSet();
        runner->StepFrames(10);
    }
    // The input goes first, then the game (HeadlessGame's own order).
    ~LobbyGame() { input.reset(); }
    Vector2 CellPoint(int i) {
        return input->ScreenPointOf("Canvas/GameBoardPanel/Sheet/Cell" + std::to_string(i))
            .value_or(Vector2{});
    }
};

using Clock = std::chrono::steady_clock;

// The timed part's mean share of a 60 Hz frame.
void ReportRatio(benchmark::State& state, Clock::duration timed) {
    const double perIteration = std::chrono::duration<double>(timed).count() /
                                static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["frame_ratio"] = perIteration / kFrameSeconds;
}

void BM_LobbyDragFrame(benchmark::State& state) {
    LobbyGame game;
    const Vector2 a = game.CellPoint(0);
    const Vector2 b = game.CellPoint(24);
    game.input->PressAt(a.x, a.y);
    game.input->MoveTo(a.x + 30.0f, a.y + 30.0f);
    int k = 0;
    Clock::duration timed{};
    for (auto _ : state) {
        const float t = static_cast<float>(k++ % 20) / 20.0f;
        const auto start = Clock::now();
        game.input->MoveTo(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        timed += Clock::now() - start;
    }
    game.input->ReleaseAt(a.x, a.y);
    ReportRatio(state, timed);
}
BENCHMARK(BM_LobbyDragFrame)->Unit(benchmark::kMicrosecond);

void BM_LobbyMergeFrame(benchmark::State& state) {
    LobbyGame game;
    const Vector2 a = game.CellPoint(10);
    const Vector2 b = game.CellPoint(11);
    Clock::duration timed{};
    for (auto _ : state) {
        state.PauseTiming();
        GameDataManager::itemLevels[10] = 7;
        GameDataManager::itemLevels[11] = 7;
        MapManager::Instance()->RefreshItemSet();
        game.runner->StepFrames(1);
        game.input->PressAt(a.x, a.y);
        game.input->MoveTo((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
        game.input->MoveTo(b.x, b.y);
        state.ResumeTiming();
        const auto start = Clock::now();
        game.input->ReleaseAt(b.x, b.y);
        LocalDataManager::Save_USER_INFO();
        PlayerPrefs::Save();
        timed += Clock::now() - start;
    }
    if (GameDataManager::itemLevels[11] != 8 || GameDataManager::itemLevels[10] != 0)
        state.SkipWithError("the drop did not merge");
    ReportRatio(state, timed);
}
BENCHMARK(BM_LobbyMergeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
