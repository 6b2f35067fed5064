// links: trevanta_app
// One rendered frame of 300 sprites and 100 labels through SDL's software
// renderer (run it under Xvfb: xvfb-run -a build/release/bench/bench_render).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "frontend/sdl_frontend.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {
// Setup and the first frame run before the loop; each timed pass is one engine step, whose Render
// hook draws the scene, plus Present.
void BM_RenderFrame300Sprites100Labels(benchmark::State& state) {
    SdlFrontend frontend;
    std::string error;
    // Without a window the benchmark is marked as skipped and ends before the loop.
    if (!frontend.Open(540, 960, true, error, RendererKind::Software)) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    Engine engine;
    // The hook holds frontend by reference; frontend is declared before engine and so outlives it.
    engine.AddHook(EnginePhase::Render, [&] { frontend.Render(engine.scene()); });
    {
        ConstructionScope scope(engine.scene());
        Canvas& canvas = Canvas::Create(engine.scene(), "Canvas");
        for (int i = 0; i < 400; ++i) {
            GameObject& go =
                engine.scene().CreateGameObject("E" + std::to_string(i), &canvas.gameObject());
            auto& rt = go.AddComponent<RectTransform>();
            // Twenty columns by twenty rows, anchored at cell centres: i = 57 is column 17, row 2,
            // so the anchor is (0.875, 0.125).
            rt.anchorMin = rt.anchorMax = {static_cast<float>(i % 20) / 20.0f + 0.025f,
                                           static_cast<float>(i / 20) / 20.0f + 0.025f};
            rt.sizeDelta = {90, 90};
            if (i < 300) {
                // The 300 images share 20 sprite names, 15 images to each.
                go.AddComponent<Image>().sprite = "us_rank_" + std::to_string(i % 20 + 1);
            } else {
                auto& t = go.AddComponent<Text>();
                // The number, 300 to 399, makes each label's string different.
                t.text = "Rank <color=yellow>" + std::to_string(i) + "</color>";
                t.fontSize = 28;
            }
        }
    }
    engine.Step(1.0 / 60.0);  // paints and caches the textures once
    for (auto _ : state) {
        engine.Step(1.0 / 60.0);
        frontend.Present();
    }
}
BENCHMARK(BM_RenderFrame300Sprites100Labels)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
