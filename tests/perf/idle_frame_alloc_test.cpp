// Idle frames of the assembled headless game allocate nothing: at hundreds
// of frames a second, per-frame garbage is what a stage's simulation pays for.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

// ---------------------------------------------------------------- counting

#include "support/counting_new.h"
#include "support/headless_game.h"

// ---------------------------------------------------------------- the game

namespace {

// An interface of `count` images on a canvas of its own, some in a grid.
void AddPanel(Scene& scene, int count) {
    Canvas& canvas = Canvas::Create(scene, "Panel");
    canvas.sortingOrder = 5;
    GameObject& grid = scene.CreateGameObject("Grid", &canvas.gameObject());
    grid.AddComponent<RectTransform>().sizeDelta = {900, 900};
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {80, 80};
    for (int i = 0; i < count; ++i) {
        GameObject* parent = i % 2 ? &grid : &canvas.gameObject();
        GameObject& go = scene.CreateGameObject("Item" + std::to_string(i), parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchoredPosition = {float(i % 10) * 90.0f, float(i / 10) * 90.0f};
        rt.sizeDelta = {80, 80};
        go.AddComponent<Image>().sprite = "Coin";
    }
}

// Starts run, the launch's update-check banner (shown at 0.1 s, gone
// before 2.5 s) has left and
// buffers reach their size.
constexpr int kWarmUpFrames = 150;
constexpr int kIdleFrames = 100;

TEST(IdleFrameAllocations, TheCounterSeesAllocations) {
    // Guards the tests below against a counter that is never called.
    Counting counting;
    auto* p = new std::string(100, 'x');
    EXPECT_GE(counting.count(), 2);
    delete p;
}

TEST(IdleFrameAllocations, TheAssembledGameAllocatesNothingWhenIdle) {
    HeadlessGame game;
    game.Frames(kWarmUpFrames);
    Counting counting;
    game.Frames(kIdleFrames);
    EXPECT_EQ(counting.count(), 0);
}

TEST(IdleFrameAllocations, AHundredObjectsOnACanvasAllocateNothingWhenIdle) {
    HeadlessGame game;
    AddPanel(game.scene(), 100);
    game.Frames(kWarmUpFrames);
    Counting counting;
    game.Frames(kIdleFrames);
    EXPECT_EQ(counting.count(), 0);
}

}  // namespace
