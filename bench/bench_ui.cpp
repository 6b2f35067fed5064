// links: trevanta_platform_ui
// The interface's per-frame costs on a lobby-sized canvas: the syncs that run
// at the start and end of every frame, one hit-test, and a frame with the
// pointer held and moving over the board.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace {
// A 7 x 7 board of cells with a piece each, and a list of `rows` rows with a
// few children each, under a full-screen panel.
void BuildLobby(Scene& scene, int rows) {
    ConstructionScope scope(scene);
    Canvas& canvas = Canvas::Create(scene, "Canvas");
    GameObject& panel = scene.CreateGameObject("Panel", &canvas.gameObject());
    panel.AddComponent<RectTransform>().StretchToParent();
    panel.AddComponent<Image>();
    GameObject& sheet = scene.CreateGameObject("Sheet", &panel);
    auto& srt = sheet.AddComponent<RectTransform>();
    // Seven cells of 140 and six gaps of 10 take 1040, which fits in 1050.
    srt.sizeDelta = {1050, 1050};
    auto& grid = sheet.AddComponent<GridLayoutGroup>();
    grid.cellSize = {140, 140};
    grid.spacing = {10, 10};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 7;
    for (int i = 0; i < 49; ++i) {
        GameObject& cell = scene.CreateGameObject("Cell" + std::to_string(i), &sheet);
        cell.AddComponent<RectTransform>();
        cell.AddComponent<Image>();
        GameObject& piece = scene.CreateGameObject("Piece", &cell);
        piece.AddComponent<RectTransform>().StretchToParent();
        piece.AddComponent<Image>();
    }
    GameObject& list = scene.CreateGameObject("List", &panel);
    list.AddComponent<RectTransform>().sizeDelta = {1080, 800};
    list.AddComponent<RectMask2D>();
    GameObject& content = scene.CreateGameObject("Content", &list);
    auto& crt = content.AddComponent<RectTransform>();
    // Anchored and pivoted at the top edge and as wide as the list, so the content's extra height
    // runs downwards.
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    // Each row takes 250, its 230 cell and a gap of 20: 40 rows make 10,000 units inside a list
    // 800 high, so most rows lie outside the mask.
    crt.sizeDelta = {0, 250.0f * static_cast<float>(rows)};
    auto& rowsGrid = content.AddComponent<GridLayoutGroup>();
    rowsGrid.cellSize = {1080, 230};
    rowsGrid.spacing = {0, 20};
    for (int r = 0; r < rows; ++r) {
        GameObject& row = scene.CreateGameObject("Row" + std::to_string(r), &content);
        row.AddComponent<RectTransform>();
        row.AddComponent<Image>();
        // Parts 0, 2 and 4 are texts, 1, 3 and 5 images. With 40 rows the list holds 280 objects:
        // 40 rows and 240 parts.
        for (int k = 0; k < 6; ++k) {
            GameObject& part = scene.CreateGameObject("Part", &row);
            part.AddComponent<RectTransform>().sizeDelta = {120, 60};
            if (k % 2 == 0)
                part.AddComponent<Text>().text = "x 12";
            else
                part.AddComponent<Image>();
        }
        row.AddComponent<Button>();
    }
    scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
}

// Times a forced update of the canvases on a scene the loop leaves unchanged. The frame stepped
// first keeps the lobby's start-up work out of the timing.
void BM_CanvasSync(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    BuildLobby(engine.scene(), static_cast<int>(state.range(0)));
    engine.StepMicros(16667);
    for (auto _ : state) Canvas::ForceUpdateCanvases(engine.scene());
}
BENCHMARK(BM_CanvasSync)->Arg(40)->Unit(benchmark::kMicrosecond);

// Times EventSystem::Raycast alone, at one fixed point, after a single frame has set up the scene.
void BM_HitTest(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    BuildLobby(engine.scene(), static_cast<int>(state.range(0)));
    engine.StepMicros(16667);
    // The result is not used otherwise; DoNotOptimize keeps the compiler from dropping it.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast(engine.scene(), {540, 960}));
}
BENCHMARK(BM_HitTest)->Arg(40)->Unit(benchmark::kMicrosecond);

// The pointer goes down in a frame of its own before the loop and comes up after it, so each timed
// frame handles a move with the pointer held.
void BM_FrameWhileDragging(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    BuildLobby(engine.scene(), static_cast<int>(state.range(0)));
    // Input events are pushed through static calls, not through this engine, so any left from
    // earlier are dropped first.
    InputEvents::Clear();
    engine.StepMicros(16667);
    InputEvents::PushPointerDown(540, 960);
    engine.StepMicros(16667);
    float x = 540;
    for (auto _ : state) {
        // x climbs by 7 from 540 to 904, the first value over 900, then jumps to 200, so every
        // pass moves the pointer.
        x = x > 900 ? 200 : x + 7;
        InputEvents::PushPointerMove(x, 960);
        engine.StepMicros(16667);
    }
    // The release gets a frame of its own, so the press does not stay open when the benchmark
    // ends.
    InputEvents::PushPointerUp(x, 960);
    engine.StepMicros(16667);
}
BENCHMARK(BM_FrameWhileDragging)->Arg(40)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
